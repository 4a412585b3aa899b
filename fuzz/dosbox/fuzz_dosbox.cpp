// DOSBox's argument vector from arbitrary drives, current directory and line:
// never a crash, and DOSBox reading it mounts only what was meant.
//
// Input: NUL-separated fields. The first field's bytes: drive count, whether
// the current directory lies under a drive (and which), whether a window
// system is there, extra taken letters. Then one field per drive (a letter
// byte, whose quotient by 26 is odd for an image, then its root), the current
// directory, the command line. The third byte's bits ask for the DOS
// prompt's call instead of the loader's (2), a disk that is an image (4) and
// a drive whose working copy could not be made (8).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos/dosbox_call.h"
#include "dosbox_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) fields.emplace_back();
        else fields.back() += static_cast<char>(data[i]);
    }
    const std::string head = fields[0] + std::string(4, '\0');
    auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };

    dos::DosboxSetup setup;
    setup.emulator = "dosbox";
    setup.can_show = (head[2] & 1) == 0;
    const std::size_t drives = static_cast<unsigned char>(head[0]) % 9;
    std::size_t at = 1;
    for (std::size_t i = 0; i < drives; ++i, ++at) {
        const std::string f = field(at);
        const unsigned kind = f.empty() ? 0 : static_cast<unsigned char>(f[0]);
        const char letter = static_cast<char>('A' + kind % 26);
        if (setup.taken.find(letter) != std::string::npos) continue;
        std::string root = f.size() > 1 ? f.substr(1) : "/";
        if (root[0] != '/') root = "/" + root;
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        setup.taken += letter;
        setup.drives.push_back({letter, root, (kind / 26) % 2 == 1});
    }
    std::sort(setup.drives.begin(), setup.drives.end(),
              [](const dos::MountedDrive& a, const dos::MountedDrive& b) { return a.letter < b.letter; });
    for (unsigned char extra : fields[0].substr(std::min<std::size_t>(3, fields[0].size())))
        if (setup.taken.find(static_cast<char>('A' + extra % 26)) == std::string::npos)
            setup.taken += static_cast<char>('A' + extra % 26);

    std::string cwd = field(at++);
    while (!cwd.empty() && cwd.back() == '/') cwd.pop_back();
    const unsigned under = static_cast<unsigned char>(head[1]);
    setup.cwd_image = (head[2] & 4) != 0;
    if (head[2] & 8) setup.problem = "Cannot make DOSBox a working copy of /x.img: gone";
    if (setup.cwd_image && under % 2 && !setup.drives.empty()) {
        // The disk is that image, or an image where a folder drive is.
        cwd = setup.drives[(under / 2) % setup.drives.size()].root;
    } else if (under % 2 && !setup.drives.empty()) {
        const std::string& root = setup.drives[(under / 2) % setup.drives.size()].root;
        cwd = cwd.empty() ? root : (root == "/" ? "" : root) + (cwd[0] == '/' ? "" : "/") + cwd;
    } else if (cwd.empty() || cwd[0] != '/') {
        cwd = "/" + cwd;
    }
    setup.cwd = cwd;
    const std::string line = field(at);

    // The loader's run, or the DOS prompt's with the same drives.
    const bool prompt = (head[2] & 2) != 0;
    const std::string fault =
        prompt ? qxtest::fault_in_prompt(setup, line, dos::dosbox_prompt_call(setup, line))
               : qxtest::fault_in(setup, line, dos::dosbox_call(setup, line));
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}

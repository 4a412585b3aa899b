// What DOSBox makes of the commands dosbox_call gives it, as a check for the
// property test and the fuzzer: DOSBox reads its -c commands as lines of its
// start-up batch file, and its mount command splits words at blanks with
// quotes around a word and no escapes.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dosbox_call.h"

namespace qxtest {

// A batch line as DOSBox reads it: control bytes other than tab, Esc and
// backspace dropped, %% made %; nullopt for any other % (a variable).
inline std::optional<std::string> as_batch_reads(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c <= 31 && c != '\t' && c != 0x1B && c != 8) continue;
        if (c == '%') {
            if (i + 1 >= line.size() || line[i + 1] != '%') return std::nullopt;
            ++i;
        }
        out += static_cast<char>(c);
    }
    return out;
}

inline std::vector<std::string> as_dosbox_splits(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false, in_quote = false;
    for (const char c : line) {
        if (in_quote) {
            if (c == '"') {
                in_quote = false;
                words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        } else if (in_word) {
            if (c == ' ') {
                in_word = false;
                words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        } else if (c == '"') {
            in_quote = true;
        } else if (c != ' ') {
            word += c;
            in_word = true;
        }
    }
    if (in_word || in_quote) words.push_back(word);
    return words;
}

inline constexpr std::string_view kSpareLetters = "ADEFGHIJKLMNOPQRSTUVWXYZ";

inline bool mountable_by_hand(const std::string& p) {
    return !p.empty() && p[0] == '/' && p.size() <= dos::DOSBOX_LONGEST_ROOT &&
           std::none_of(p.begin(), p.end(), [](char c) {
               return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
           });
}

// What DOSBox reads from a call's -c commands: the mounts, by letter, then
// the other commands in order.
struct DosboxReading {
    std::map<char, std::string> mounted;
    std::string images;  // the letters mounted with imgmount
    std::vector<std::string> rest;
};

inline bool holds_control(const std::string& line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        return c == 0x7F || (c != '\t' && static_cast<unsigned char>(c) < 0x20);
    });
}

inline bool all_mountable(const dos::DosboxSetup& setup) {
    return std::all_of(setup.drives.begin(), setup.drives.end(),
                       [](const dos::MountedDrive& d) { return mountable_by_hand(d.root); });
}

// Whether a drive is the disk itself: a folder drive whose root is the
// current directory, or, for a disk that is an image, that image.
inline bool a_drive_is_the_disk(const dos::DosboxSetup& setup) {
    return std::any_of(setup.drives.begin(), setup.drives.end(), [&](const dos::MountedDrive& d) {
        return d.image == setup.cwd_image && d.root == setup.cwd;
    });
}

// "" and reading filled when the call starts the emulator as meant and
// mounts each of the setup's drives at its letter; else what is wrong.
inline std::string read_call(const dos::DosboxSetup& setup, const dos::DosboxCall& call,
                             DosboxReading& reading) {
    if (call.argv.size() < 2 || call.argv[0] != setup.emulator || call.argv[1] != "-noautoexec")
        return "not the emulator with -noautoexec";
    if ((call.argv.size() - 2) / 2 > dos::DOSBOX_MOST_COMMANDS) return "more -c than DOSBox keeps";
    auto& mounted = reading.mounted;
    auto& rest = reading.rest;
    for (std::size_t i = 2; i < call.argv.size(); i += 2) {
        if (call.argv[i] != "-c" || i + 1 >= call.argv.size()) return "a command without -c";
        const std::string& raw = call.argv[i + 1];
        if (std::any_of(raw.begin(), raw.end(), [](char c) {
                return c != '\t' && static_cast<unsigned char>(c) < 0x20;
            }))
            return "a byte the batch file would drop in " + raw;
        const auto read = as_batch_reads(raw);
        if (!read) return "a lone % in " + raw;
        // The mounts come first; the line itself may read as anything.
        const auto words = as_dosbox_splits(*read);
        const bool image = !words.empty() && words[0] == "imgmount";
        if (!rest.empty() || words.empty() || (words[0] != "mount" && !image)) {
            rest.push_back(*read);
            continue;
        }
        const bool floppy = words.size() == 5 && words[3] == "-t" && words[4] == "floppy";
        if ((words.size() != 3 && !floppy) || (image && !floppy) || words[1].size() != 1)
            return "a bad mount: " + *read;
        if (mounted.count(words[1][0])) return "a letter mounted twice";
        mounted[words[1][0]] = words[2];
        if (image) reading.images += words[1][0];
    }
    for (const dos::MountedDrive& d : setup.drives) {
        if (!mountable_by_hand(d.root)) return "mounted a path it cannot quote";
        if (mounted[d.letter] != d.root) return std::string("drive ") + d.letter + " is not its own";
        if (d.image != (reading.images.find(d.letter) != std::string::npos))
            return std::string("drive ") + d.letter + (d.image ? " is an image, not a folder" : " is a folder, not an image");
    }
    return "";
}

// The host directory that the drive command rest[0], and the cd after it
// when has_cd, make current; "" with fault set when they make none.
// An image's only place is its root, named by the image file itself.
inline std::string current_of(const DosboxReading& reading, bool has_cd, std::string& fault) {
    const std::string& drive = reading.rest[0];
    if (drive.size() != 2 || drive[1] != ':' || !reading.mounted.count(drive[0])) {
        fault = "no current drive";
        return "";
    }
    std::string at = reading.mounted.at(drive[0]);
    if (has_cd && reading.images.find(drive[0]) != std::string::npos) {
        fault = "a cd on an image";
        return "";
    }
    if (has_cd) {
        if (reading.rest[1].rfind("cd \\", 0) != 0) {
            fault = "not a cd: " + reading.rest[1];
            return "";
        }
        std::string dir = reading.rest[1].substr(3);
        std::replace(dir.begin(), dir.end(), '\\', '/');
        at = (at == "/" ? "" : at) + dir;
    }
    return at;
}

// A drive that cannot be set up (its image has no working copy) stops every
// call, in its own words unless the want of a window is said first.
inline std::string drives_problem_fault(const dos::DosboxSetup& setup, const dos::DosboxCall& call) {
    if (!call.argv.empty()) return "ran despite " + setup.problem;
    if (call.refusal == setup.problem) return "";
    if (!setup.can_show && call.refusal.rfind("DOSBox needs a window", 0) == 0) return "";
    return "not the drives' problem: " + call.refusal;
}

// "" when DOSBox, given call, mounts exactly the setup's drives, folders
// with mount and images with imgmount (and the disk, if no drive holds it), makes the host's current
// directory its current one and runs line as given; else what is wrong.
inline std::string fault_in(const dos::DosboxSetup& setup, const std::string& line,
                            const dos::DosboxCall& call) {
    if (!setup.problem.empty()) return drives_problem_fault(setup, call);
    if (call.argv.empty()) {
        if (call.refusal.empty() || call.refusal.find('\n') != std::string::npos)
            return "a refusal must be one line";
        // A current directory that is no drive's root may need a letter of
        // its own: A:, or one from D: on, that nothing has taken.
        const bool letter_free = std::any_of(kSpareLetters.begin(), kSpareLetters.end(), [&](char l) {
            return setup.taken.find(l) == std::string::npos &&
                   std::none_of(setup.drives.begin(), setup.drives.end(),
                                [&](const dos::MountedDrive& d) { return d.letter == l; });
        });
        if (letter_free && call.refusal.find("No drive letter is free") != std::string::npos)
            return "no letter said to be free, yet one is: " + call.refusal;
        // Nothing stands in the way of a few drives with plain paths.
        const bool plain = setup.can_show && setup.drives.size() <= 6 &&
                           mountable_by_hand(setup.cwd) && (letter_free || a_drive_is_the_disk(setup)) &&
                           all_mountable(setup) && !holds_control(line);
        return plain ? "refused for nothing: " + call.refusal : "";
    }
    DosboxReading reading;
    if (std::string fault = read_call(setup, call, reading); !fault.empty()) return fault;
    const auto& mounted = reading.mounted;
    const auto& rest = reading.rest;
    if (mounted.size() > setup.drives.size() + 1) return "a mount nobody meant";
    if (rest.size() < 3 || rest.size() > 4) return "not drive, cd, line, exit";
    if (rest[rest.size() - 2] != line) return "the line does not arrive as given";
    if (rest.back() != "exit") return "no exit at the end";
    std::string fault;
    const std::string at = current_of(reading, rest.size() == 4, fault);
    if (!fault.empty()) return fault;
    const bool extra = mounted.size() > setup.drives.size();
    if (extra && std::any_of(setup.drives.begin(), setup.drives.end(),
                             [&](const dos::MountedDrive& d) { return d.letter == rest[0][0]; }))
        return "the extra letter is not the current directory's";
    if (at != setup.cwd) return "the current directory is " + at + ", not " + setup.cwd;
    if (setup.cwd_image != (reading.images.find(rest[0][0]) != std::string::npos))
        return setup.cwd_image ? "the disk's image is not mounted as an image" : "a folder disk found on an image";
    return "";
}

// The same for the DOS prompt's call: exactly the setup's drives, the host's
// current directory current or else C:'s root, then the line and exit, or
// nothing after the prompt when there is no line.
inline std::string fault_in_prompt(const dos::DosboxSetup& setup, const std::string& line,
                                   const dos::DosboxCall& call) {
    const bool has_c = std::any_of(setup.drives.begin(), setup.drives.end(),
                                   [](const dos::MountedDrive& d) { return d.letter == 'C'; });
    if (!setup.problem.empty()) return drives_problem_fault(setup, call);
    if (call.argv.empty()) {
        if (call.refusal.empty() || call.refusal.find('\n') != std::string::npos)
            return "a refusal must be one line";
        // Seven mounts, the drive, a cd, the line and exit are what DOSBox keeps.
        const bool plain = setup.can_show && has_c && setup.drives.size() <= 7 &&
                           all_mountable(setup) && !holds_control(line);
        return plain ? "refused for nothing: " + call.refusal : "";
    }
    if (!has_c) return "a prompt with no C:";
    DosboxReading reading;
    if (std::string fault = read_call(setup, call, reading); !fault.empty()) return fault;
    const auto& rest = reading.rest;
    if (reading.mounted.size() != setup.drives.size()) return "a mount nobody meant";
    const std::vector<std::string> tail =
        line.empty() ? std::vector<std::string>{} : std::vector<std::string>{line, "exit"};
    if (rest.size() < tail.size() + 1 || rest.size() > tail.size() + 2 ||
        !std::equal(tail.begin(), tail.end(), rest.end() - static_cast<long>(tail.size())))
        return line.empty() ? "not drive and cd alone" : "not drive, cd, line, exit";
    std::string fault;
    const std::string at = current_of(reading, rest.size() == tail.size() + 2, fault);
    if (!fault.empty()) return fault;
    // An image disk is the loader's alone: the prompt is where it was
    // started, on a folder drive, or else at C:'s root.
    const bool on_image = reading.images.find(rest[0][0]) != std::string::npos;
    if (at == setup.cwd && !setup.cwd_image && !on_image) return "";
    if (rest.size() != tail.size() + 1 || rest[0] != "C:") return "the prompt is at " + at;
    if (!setup.cwd_image && a_drive_is_the_disk(setup))
        return "the prompt is not at the root it was started in";
    return "";
}

}  // namespace qxtest

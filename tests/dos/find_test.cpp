// FINDFIRST / FINDNEXT and the DOS wildcard rules.
#include <string>
#include <vector>

#include "dos/files.h"
#include "temp_drive.h"

namespace {

using qxtest::TempDrive;

// Gathers the names in the order the search gives them. The block carries the search from
// FINDFIRST to each FINDNEXT, so the same one must be passed on. A nonzero result ends the loop,
// whether nothing matched or the search failed.
std::vector<std::string> all_matches(const char* pattern) {
    std::vector<std::string> names;
    dos::ffblk blk;
    for (int r = dos::FINDFIRST(pattern, &blk, dos::FA_NORMAL); r == 0; r = dos::FINDNEXT(&blk))
        names.push_back(blk.ff_name);
    return names;
}

struct FindCase {
    const char* pattern;
    std::vector<std::string> names;
};

TEST_F(TempDrive, FindsOrdinaryFilesByDosWildcardsSortedByName) {
    for (const char* n : {"README.DOC", "readme", "Notes.txt", "a_much_longer_host_name.document", "B.DOC",
                          ".hidden.doc", "X.D"})
        write(root_ + "/" + n, "x");
    // The directory's name fits *.doc, so its absence from the results shows that a normal search
    // lists files only. The dot file .hidden.doc is left out as well.
    std::filesystem::create_directories(root_ + "/Dir.doc");
    // Names sort without regard to case, so Notes.txt stands between B.DOC and readme. *.* also
    // takes names with no dot, while *. takes nothing else.
    const FindCase cases[] = {
        {"Q:\\*.*", {"a_much_longer_host_name.document", "B.DOC", "Notes.txt", "readme", "README.DOC", "X.D"}},
        {"Q:\\*", {"a_much_longer_host_name.document", "B.DOC", "Notes.txt", "readme", "README.DOC", "X.D"}},
        {"Q:\\*.doc", {"B.DOC", "README.DOC"}},
        {"Q:\\README.*", {"readme", "README.DOC"}},
        {"Q:\\*.", {"readme"}},
        {"Q:\\?.D*", {"B.DOC", "X.D"}},
        {"Q:\\READ?E.DOC", {"README.DOC"}},
        {"Q:\\*.DOCUMENT", {"a_much_longer_host_name.document"}},
        {"Q:\\NOTHING.*", {}},
    };
    for (const FindCase& c : cases) EXPECT_EQ(all_matches(c.pattern), c.names) << c.pattern;
}

TEST_F(TempDrive, NoMatchAndNoDirectoryAreNonZero) {
    dos::ffblk blk;
    // The result only says that the search failed; DOS_ERROR tells an existing directory with no
    // match from a directory or a drive that is not there.
    EXPECT_NE(dos::FINDFIRST("Q:\\*.XYZ", &blk, 0), 0);
    EXPECT_EQ(dos::DOS_ERROR, dos::ERR_NO_MORE_FILES);
    EXPECT_NE(dos::FINDFIRST("Q:\\NODIR\\*.*", &blk, 0), 0);
    EXPECT_EQ(dos::DOS_ERROR, dos::ERR_PATH_NOT_FOUND);
    EXPECT_NE(dos::FINDFIRST("Z:\\*.*", &blk, 0), 0);
    EXPECT_EQ(dos::DOS_ERROR, dos::ERR_INVALID_DRIVE);
}

TEST_F(TempDrive, TheDirectoryPartResolvesIgnoringCaseAndRelativeToTheDisk) {
    // A path with no drive letter is looked up under disk_, while Q: paths are looked up under
    // root_. The name comes back with the host's spelling, not the caller's.
    write(disk_ + "/Texts/One.txt", "12345");
    dos::ffblk blk;
    ASSERT_EQ(dos::FINDFIRST("TEXTS\\ONE.TXT", &blk, 0), 0);
    EXPECT_EQ(blk.ff_name, "One.txt");
    EXPECT_EQ(blk.ff_fsize, 5);
    EXPECT_NE(dos::FINDNEXT(&blk), 0);
}

struct WildCase {
    const char* pattern;
    const char* name;
    bool match;
};

TEST(Wildcards, FollowDosRulesIgnoringCase) {
    // A ? needs exactly one character, so A?C refuses "ac". A * may have to try several lengths:
    // in "xxaxxbxx" the first stops before 'a' and the second before 'b'. Without a final *, the
    // name must end where the pattern does, which "xxaxxbx" fails to do.
    const WildCase cases[] = {{"*.*", "anything", true},  {"*.*", "a.b.c", true},   {"*", "x.y", true},
                              {"*.TXT", "a.txt", true},   {"*.TXT", "a.txt2", false}, {"A?C", "abc", true},
                              {"A?C", "ac", false},       {"*.", "name", true},     {"*.", "name.x", false},
                              {"N*E.*", "name", true},    {"n*e", "nae", true},     {"*a*b*", "xxaxxbxx", true},
                              {"*a*b", "xxaxxbx", false}, {"", "x", false}};
    for (const WildCase& c : cases)
        EXPECT_EQ(dos::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace

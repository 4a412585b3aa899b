/*
 * Gives the viewer's shared variables their starting values; there is no logic here. Units work on
 * one another through them: follow_the_spool, for one, clears EOF_FLAG when FILESIZE has grown.
 */
#include "vyk/state.h"

namespace vyk {

// The reader.
int FH = -1;
std::int64_t FILESIZE = 0;
// Blocks count from 0, so 4097 bytes make two and the last is block 1.
std::int64_t NUM_BLOCKS = 0;
std::int64_t TEMP_LONG = 0;
std::unique_ptr<unsigned char[]> FILE_BUFF_PTR;
std::int64_t FBUFBLOCK = 0;
int FBUFBYTES = 0;
int FBUFNDX = 0;
int EOF_FLAG = 0;
int START_OF_FILE = 1;
int LINE_END_CHAR = 0;
int WRAP_MODE = 0;
unsigned SCREEN_WIDTH = 80;
int LINES_READ = 0;
int RCDS_READ = 0;
std::array<char, STRING_SIZE> STRING{};

// The viewing.
char FILENAME[80] = {};
std::string DRIVE, PATH, NAME, EXT;
std::vector<NamedFile> NAMED_FILES;
// At 0, plain_row_count takes a byte from 0x80 up as one column; at 1 it decodes the character and
// adds its display width.
int TEXT_IS_UTF8 = 0;
dos::ffblk FINDBLOCK{};
int FLAG = 0;
std::unique_ptr<unsigned char[]> FILELIST_PTR;
unsigned char* LIST_PTR = nullptr;
int COUNT = 0;
int FILE_NUM = 0;
std::unique_ptr<unsigned char[]> SCREEN_SAVE_PTR;
std::unique_ptr<unsigned char[]> DOS_SCREEN_SAVE_PTR;
csavetype CURSOR_DATA{};
csavetype DOS_CPOS{};
int XESC = 0;
int KEEP_LAST_SCREEN = 0;
unsigned K = 0;

// The painter.
unsigned TOP = 1, LEFT = 0, BOTTOM = 25, RIGHT = 81;
int SCREEN_LINES = 0;
int SCREEN_LINES_HOLD = 0;
int SCREEN_RCDS = 0;
int LINES_DISPLAYED = 0;
int CURRENT_ROW = 0;
int LEFT_RELATIVE_POS = 0;
std::int64_t LINE_NUMBER = 1;
char STRING1[101] = {};
int FILE_IS_EMPTY = 0;
// styled_text_attr shifts the low four bits above foreground 7: 0 gives 0x07, 1 gives 0x17.
unsigned char BG_COL = 0;
unsigned char T_COL = 15;
unsigned char LOW_INTEN = 0x02;
unsigned char HIGH_INTEN = 0x03;
unsigned char FOUND_ATTR = 0x0C;

// The find command.
std::int64_t FBUFBLOCK_SAVE = 0;
int FBUFNDX_SAVE = 0;
int START_SAVE = 0;
int EOF_SAVE = 0;
std::int64_t LINENUM_SAVE = 0;
std::array<unsigned char, 160> LINE_SAVE{};
csavetype MY_CPOS{};

// The services.
unsigned char SCANCODE = 0;
unsigned char CHARCODE = 0;
con::Registers REGS{};

// The pattern search.
std::array<char, SEARCH_ARG_SIZE> SEARCH_ARG{};
int IGNORE_CASE = 0;
int SEARCH_FLAG = 0;
std::string UTF8_SEARCH_TEXT;
int FOLD_SEARCH = 0;

}  // namespace vyk

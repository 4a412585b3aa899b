/*
 * Maps a format to the maker of its decoder; none leaves the switch and gives nullptr with a
 * reason in *error.
 */
#include "vyk/decompress/decoder.h"

namespace decompress {

std::unique_ptr<Decoder> make_decoder(Format format, std::string* error) {
    switch (format) {
        case Format::gzip: return make_gzip_decoder(error);
        case Format::xz: return make_xz_decoder(error);
        case Format::zstd: return make_zstd_decoder(error);
        case Format::bzip2: return make_bzip2_decoder(error);
        case Format::none: break;
    }
    *error = "no compressed form";
    return nullptr;
}

}  // namespace decompress

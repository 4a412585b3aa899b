/*
 * Owns an SDL window, its software renderer and one streaming texture, and shows text-screen
 * pictures through them. show() uploads a picture, stores its width and border colour and presents
 * the result. The drawing step it shares with capture() works from that stored state and the
 * current window size, so a capture needs no new picture.
 */
#include "presenter.h"

#include "window_icon.h"

namespace con::win {

namespace {

// SDL's software renderer draws into the window's own surface: a 720x400
// text screen needs no GL, and asking for a GL renderer would map libGL (on a
// machine without a graphics card, a software rasterizer and its compiler).
SDL_Renderer* make_renderer(SDL_Window* window) {
    // Both hints must be set before the renderer is created. The first keeps SDL from backing the
    // window's surface with an accelerated renderer, which could bring GL in even under software
    // rendering.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::unique_ptr<Presenter> Presenter::open(const std::string& title, int width, int height, Aspect aspect,
                                           std::string* error) {
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    set_window_icon(window);
    SDL_SetWindowMinimumSize(window, PICTURE_WIDTH, PICTURE_HEIGHT);
    SDL_Renderer* renderer = make_renderer(window);
    // A failed renderer also leaves the texture null, so the one check below covers both failures.
    // The texture has the widest picture's size and is never remade for a narrower one.
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, PICTURE_WIDTH, PICTURE_HEIGHT)
                                    : nullptr;
    if (!texture) {
        *error = std::string("cannot draw in the window: ") + SDL_GetError();
        // The error text has been read by now; these cleanup calls could replace it.
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // std::make_unique could not reach the private constructor. From here on the destructor owns
    // all three objects.
    return std::unique_ptr<Presenter>(new Presenter(window, renderer, texture, aspect));
}

Presenter::Presenter(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, Aspect aspect)
    : window_(window), renderer_(renderer), texture_(texture), aspect_(aspect) {}

Presenter::~Presenter() {
    // Reverse order of creation: the texture belongs to the renderer, and the renderer draws into
    // the window.
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

// Draws without presenting, so that capture() can read the finished pixels first.
void Presenter::draw() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const Placement at = place_picture(width, height, aspect_, picture_width_);
    SDL_SetRenderDrawColor(renderer_, border_.r, border_.g, border_.b, 0xFF);
    SDL_RenderClear(renderer_);
    // The texture holds the widest picture; a narrower one is its left part.
    const SDL_Rect source{0, 0, picture_width_, PICTURE_HEIGHT};
    // In a window smaller than the picture the corner is negative and SDL clips the copy: 600
    // pixels across for a 720 wide picture gives x = -60, losing 60 on each side.
    const SDL_Rect target{at.x, at.y, at.width(), at.height()};
    SDL_RenderCopy(renderer_, texture_, &source, &target);
}

void Presenter::show(const std::uint32_t* picture, int width, Rgb border) {
    picture_width_ = width;
    const SDL_Rect source{0, 0, picture_width_, PICTURE_HEIGHT};
    // The pitch is the buffer's full row in bytes, 720 * 4 = 2880, even when only 640 pixels of
    // each row are used.
    SDL_UpdateTexture(texture_, &source, picture, PICTURE_WIDTH * static_cast<int>(sizeof *picture));
    border_ = border;
    draw();
    SDL_RenderPresent(renderer_);
}

void Presenter::size(int* width, int* height) const { SDL_GetWindowSize(window_, width, height); }

void Presenter::resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void Presenter::set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Presenter::set_minimum_width(int picture_width) {
    SDL_SetWindowMinimumSize(window_, picture_width, PICTURE_HEIGHT);
}

std::vector<std::uint32_t> Presenter::capture(int* width, int* height) {
    SDL_GetRendererOutputSize(renderer_, width, height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height));
    draw();
    // Read before any present, since SDL does not promise the back buffer's contents afterwards.
    // The null rectangle means the whole output, and the pitch packs the rows without gaps.
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         *width * static_cast<int>(sizeof(std::uint32_t)));
    return pixels;
}

}  // namespace con::win

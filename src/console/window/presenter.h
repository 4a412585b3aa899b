// The SDL window and what it shows: the picture scaled into it, the border
// around it. Nothing is shown until show() is called.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/vga_palette.h"
#include "scaling.h"
#include "vga_picture.h"

namespace con::win {

class Presenter {
public:
    // Opens a window of width x height; nullptr with SDL's reason in *error.
    static std::unique_ptr<Presenter> open(const std::string& title, int width, int height, Aspect aspect,
                                           std::string* error);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Takes a new picture (width x PICTURE_HEIGHT, rows PICTURE_WIDTH apart)
    // and border colour and presents them.
    void show(const std::uint32_t* picture, int width, Rgb border);
    void size(int* width, int* height) const;
    void resize(int width, int height);
    void set_title(const std::string& title);
    // The window is kept large enough for a picture this wide at scale 1.
    void set_minimum_width(int picture_width);
    // The window's pixels as show() presents them, row by row (0xAARRGGBB).
    std::vector<std::uint32_t> capture(int* width, int* height);

private:
    Presenter(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, Aspect aspect);
    void draw();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    Aspect aspect_;
    Rgb border_{0, 0, 0};
    int picture_width_ = PICTURE_WIDTH;
};

}  // namespace con::win

// After an install, the desktop's way to the installed game: an entry in the
// user's applications folder that plays it through qx-dos, which, started in
// the game's directory, makes that DOSBox's current one.
#pragma once

#include <optional>
#include <string>

namespace qx {

// ${XDG_DATA_HOME:-$HOME/.local/share}/applications/, named
// org.example.quarrix_loader.game.desktop; nullopt without either variable.
std::optional<std::string> game_entry_path();

// Writes that entry for the copy installed at DOS path install_path, when
// the game's program and README.DOC are there, the program is a DOS program
// and DOSBox can reach its directory by DOS names; otherwise writes nothing.
// Returns whether the entry was written.
bool add_game_entry(const std::string& install_path);

}  // namespace qx

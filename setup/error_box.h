// Tells the player that settings could not be saved.
#pragma once

#include <string>
#include <vector>

// The text of the box for the files that could not be written.
std::string save_failure_text(const std::vector<std::string>& files);

// Shows the box, or, when DRAVIK_MESSAGE_BOX is set (tests), prints its caption and
// text to the error output instead of waiting for the player.
void report_save_failure(const std::vector<std::string>& files);

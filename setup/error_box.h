// Tells the player that settings could not be saved.
#pragma once

#include <string>
#include <vector>

// The text of the box for the files that could not be written.
std::string save_failure_text(const std::vector<std::string>& files);

// Shows the box and waits for the player. Two environment variables serve
// tests, as for the engine's boxes (engine/platform/message_box.h):
// DRAVIK_MESSAGE_BOX answers the box once it is up ("ok" or "yes" press the
// button of Enter, "no" the one of Escape) and also prints its caption and text
// to the error output; DRAVIK_MESSAGE_BOX_LOG names a file that gets the box's
// line as it is shown.
void report_save_failure(const std::vector<std::string>& files);

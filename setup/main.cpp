// The settings dialog: the player picks resolution, fullscreen, colour depth, detail
// and anisotropic filtering; a save rewrites the two settings files beside the program.
#include <FL/Fl.H>

#include "engine/platform/exe_path.h"
#include "setup/form1.h"

int main() {
  Form1 form(platform::executable_folder());
  form.show();
  return Fl::run();
}

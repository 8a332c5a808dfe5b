// Linked into the settings dialog of the sanitizer build. FLTK keeps every
// font it matched for the program's life, through fontconfig, whose code
// keeps no frame pointers: only the slow unwinder follows such a block back
// to FLTK, where lsan.supp names it. The dialog draws little, so the slow
// unwinder costs it nothing that matters.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

#!/usr/bin/env bash
# Checks the platform boundary: in engine/, game/ and setup/ only
# engine/platform/ includes the platform libraries (SDL2, SDL2_mixer, FFmpeg,
# fontconfig) and the operating system's own headers, directly or through a
# header of engine/platform/ that includes them; FreeType and FreeImage, which
# the engine's font and texture store use as they use GL, only engine/
# includes; only setup/ includes FLTK, its own toolkit. The libraries are linked privately,
# but their headers lie on the default include path, so the build alone would
# let such an include through. Tests, benchmarks, fuzz targets and tools may
# reach below the layer and are not checked. Prints every breach as
# "file:line: header: rule" and fails when there is one.
set -eu
cd "$(dirname "$0")/.."

git ls-files -z --cached --others --exclude-standard -- engine game setup |
  xargs -0 -r grep -HnE '^[[:space:]]*#[[:space:]]*include' -- 2>/dev/null |
  awk '
    # The library or kind of system header a name belongs to, "" for none.
    function library(name, lower) {
      lower = tolower(name)
      if (name ~ /^SDL2?\// || name ~ /^SDL(_[A-Za-z0-9_]+)?\.h$/) return name ~ /mixer/ ? "SDL2_mixer" : "SDL2"
      if (name ~ /^lib(avformat|avcodec|avutil|avfilter|avdevice|swscale|swresample|postproc)\//) return "ffmpeg"
      if (name ~ /^fontconfig\//) return "fontconfig"
      if (name ~ /^(ft2build\.h|freetype2?\/)/ || name ~ /^FT_[A-Z0-9_]+$/) return "freetype"
      if (name ~ /^FreeImage(Plus)?\.h$/) return "freeimage"
      if (name ~ /^FL\//) return "fltk"
      if (name ~ /^(sys|linux|asm|bits|netinet|arpa|net|X11|xcb|EGL)\// || name ~ /^GL\/(glx|wgl)/) return "os"
      if (name ~ /^(unistd|fcntl|dirent|dlfcn|pthread|poll|termios|pwd|grp|spawn|glob|libgen|sched|syslog|semaphore|strings|utime|ftw|fnmatch|wordexp|netdb|ifaddrs|execinfo|malloc|alloca|mntent|elf|link|features)\.h$/) return "os"
      if (lower ~ /^(windows|winbase|winuser|wingdi|windef|winnt|winsock2?|ws2tcpip|mmsystem|shlobj|shellapi|commdlg|tchar|io|direct|process|conio)\.h$/) return "os"
      return ""
    }
    function rule(lib) {
      if (lib == "fltk") return "FLTK is the settings dialog'"'"'s toolkit: only setup/ includes it"
      if (lib == "os") return "an operating system header: only engine/platform/ includes it"
      if (lib == "freetype" || lib == "freeimage") return "an engine library (" lib "): only engine/ includes it"
      return "a platform library (" lib "): only engine/platform/ includes it"
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      name = text
      sub(/^[ \t]*#[ \t]*include[ \t]*/, "", name)
      if (name ~ /^[<"]/) { name = substr(name, 2); sub(/[>"].*/, "", name) } else sub(/[ \t\/].*/, "", name)
      files[NR] = file; lines[NR] = line; names[NR] = name
      if (file ~ /^engine\/platform\/.*\.h$/) {
        lib = library(name)
        if (lib != "" && lib != "fltk" && !(file in exposes)) exposes[file] = "<" name ">"
        if (name ~ /^engine\/platform\//) platform_includes[file] = platform_includes[file] " " name
      }
    }
    END {
      # A header of the layer that includes one that exposes a library exposes it too.
      for (changed = 1; changed; ) {
        changed = 0
        for (header in platform_includes) {
          if (header in exposes) continue
          m = split(platform_includes[header], inner, " ")
          for (j = 1; j <= m; j++) if (inner[j] in exposes) { exposes[header] = exposes[inner[j]]; changed = 1; break }
        }
      }
      breaches = 0
      for (k = 1; k <= NR; k++) {
        file = files[k]; name = names[k]
        if (file ~ /^engine\/platform\//) continue
        lib = library(name)
        why = ""
        if (lib == "fltk") { if (file !~ /^setup\//) why = rule(lib) }
        else if (lib == "freetype" || lib == "freeimage") { if (file !~ /^engine\//) why = rule(lib) }
        else if (lib != "") why = rule(lib)
        else if (name in exposes) why = "it brings in " exposes[name] ": only engine/platform/ includes it"
        if (why != "") { print file ":" lines[k] ": " name ": " why; breaches++ }
      }
      exit breaches ? 1 : 0
    }'

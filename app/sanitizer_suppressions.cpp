// In the sanitizer build, the leak checker reports at exit what the system libraries
// keep for the life of the process: fontconfig (asked by cairo for the PDF's font) and
// the display libraries under SDL. They are not ours and do not grow with the course.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libX11.so\n"
         "leak:libxcb.so\n"
         "leak:libdbus-1.so\n";
}
#endif

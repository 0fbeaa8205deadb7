# Writes OUT, a C++ source that holds every file under FOLDER as its path (relative
# to FOLDER, with "/") and its bytes: the starter course of `course new`.
file(GLOB_RECURSE files RELATIVE ${FOLDER} ${FOLDER}/*)
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(name IN LISTS files)
  file(READ ${FOLDER}/${name} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char file${index}[] = {${bytes}0};\n")
  string(APPEND entries "    {\"${name}\", std::string_view(reinterpret_cast<const char*>(file${index}), ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUT}.new "// Made by app/embed_files.cmake from courses/starter; do not edit.\n"
     "#include \"app/starter_course.h\"\n\nnamespace app {\nnamespace {\n${arrays}}  // namespace\n\n"
     "const std::vector<StarterFile>& StarterCourse() {\n  static const std::vector<StarterFile> files = {\n"
     "${entries}  };\n  return files;\n}\n\n}  // namespace app\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)

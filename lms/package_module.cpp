// The entry point of the package module (package_module.h).
#include "lms/package_module.h"

#include <type_traits>

#include "lms/zip_package.h"

extern "C" __attribute__((visibility("default"))) void course_write_package(const lms::PackageRequest& request,
                                                                            lms::PackageResult* result) {
  result->error = lms::WritePackage(request.folder, request.standard, request.title, request.launch, request.zip);
  result->files = result->error.empty() ? lms::FilesUnder(request.folder).size() + 1 : 0;
}
static_assert(std::is_same_v<decltype(&course_write_package), lms::WritePackageEntry>);

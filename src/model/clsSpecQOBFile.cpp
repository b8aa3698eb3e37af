/*
 * Each new imported-page object starts with its own empty clsPage.
 */
#include "model/clsSpecQOBFile.h"

#include "model/clsPage.h"

namespace qob {

clsSpecQOBFile::clsSpecQOBFile() : oPage(std::make_shared<clsPage>()) {}
clsSpecQOBFile::~clsSpecQOBFile() = default;

} // namespace qob

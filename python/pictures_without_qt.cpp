// The pictures in a build without Qt (ZENPHAL_WITH_QT=OFF): refused.
#include <Python.h>

#include "python/errors.h"
#include "python/pictures.h"

namespace zenphal::python {
namespace {

// Marked noreturn because Raise always throws; that lets the functions below, which return
// std::string, end without a return statement.
[[noreturn]] void Refuse() {
  Raise(PyExc_NotImplementedError,
        "this zenphal module was built without Qt (ZENPHAL_WITH_QT=OFF), which draws the pictures; use "
        "to_json() or the report, or a build with Qt");
}

}  // namespace

// Both picture functions raise NotImplementedError whatever their arguments.
std::string PictureSvg(const CDecomposition&, const std::vector<Region>&, const PictureOptions&) { Refuse(); }
std::string PicturePng(const CDecomposition&, const std::vector<Region>&, const PictureOptions&) { Refuse(); }
// A false here makes the notebook hook return None instead of calling a picture function.
bool PicturesAvailable() { return false; }

}  // namespace zenphal::python

/*
 * Turns the engine's C++ failures into Python exceptions and warnings, and decodes C++ byte
 * strings into Python text. RegisterErrors creates three Python types (Cancelled, StructureNote,
 * IncompleteWarning), keeps them in file-level pointers and adds them to the module. It also
 * installs a translator mapping engine exceptions to Python types. CancelledType, WarnNote and
 * WarnIncomplete use those pointers, so they must only be called after RegisterErrors. Raise sets
 * a Python error and throws error_already_set, which pybind11 passes on to the caller.
 */
#include "python/errors.h"

#include <cerrno>
#include <new>
#include <string>

#include "engine/errors.h"
#include "formats/input_file.h"

namespace zenphal::python {
namespace {

// These stay null until RegisterErrors creates the three types.
PyObject* cancelledType = nullptr;
PyObject* structureNoteType = nullptr;
PyObject* incompleteType = nullptr;

void Warn(PyObject* category, const std::string& message) {
  // Stack level 2 attributes the warning to the caller. A nonzero result means a warnings filter
  // turned it into an exception, which is then rethrown as a Python error.
  if (PyErr_WarnEx(category, message.c_str(), 2) != 0) throw py::error_already_set();
}

// The OSError subclass Python itself raises for the same cause, with errno
// set; str() is the message zenphal-cli prints, which names the file (setting
// filename would make str() Python's own "[Errno 2] ...").
void SetFileReadError(const FileReadError& e) {
  // Kinds not listed fall back to a plain OSError with no errno attribute.
  PyObject* type = PyExc_OSError;
  int number = 0;
  switch (e.kind) {
    case FileReadError::Kind::kNotFound: type = PyExc_FileNotFoundError, number = ENOENT; break;
    case FileReadError::Kind::kAccessDenied: type = PyExc_PermissionError, number = EACCES; break;
    case FileReadError::Kind::kDirectory: type = PyExc_IsADirectoryError, number = EISDIR; break;
    // An over-large file becomes a ValueError without an errno, since the file itself could be
    // opened.
    case FileReadError::Kind::kTooLarge: type = PyExc_ValueError; break;  // the file is there; it is not input
    default: break;
  }
  py::object error = py::reinterpret_borrow<py::object>(type)(Utf8Text(e.what()));
  // errno is set as an attribute after construction, so str() stays the engine's message naming
  // the file.
  if (number != 0) error.attr("errno") = number;
  PyErr_SetObject(type, error.ptr());
}

}  // namespace

py::str Utf8Text(std::string_view bytes) {
  // With "replace", invalid UTF-8 bytes become U+FFFD, so a failure here comes only from Python
  // itself, such as lack of memory.
  PyObject* text = PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "replace");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

std::string Counted(size_t count, std::string_view noun) {
  // Counted(1, "polygon") gives "1 polygon"; a count of 0 or 3 gives "0 polygons" or "3 polygons".
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

py::str BaseText(std::string_view bytes) {
  // Latin-1 maps each byte to one character, so any byte string decodes and the text keeps the
  // byte count as its length.
  PyObject* text = PyUnicode_DecodeLatin1(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), nullptr);
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

void SetError(PyObject* type, std::string_view message) {
  PyErr_SetObject(type, Utf8Text(message).ptr());
}

void Raise(PyObject* type, std::string_view message) {
  // Raise always throws, so a caller never continues past it.
  SetError(type, message);
  throw py::error_already_set();
}

py::handle CancelledType() { return cancelledType; }

void WarnNote(std::string_view note) { Warn(structureNoteType, std::string(note)); }

void WarnIncomplete(std::string_view message) { Warn(incompleteType, std::string(message)); }

void RegisterErrors(py::module_& m) {
  cancelledType = PyErr_NewExceptionWithDoc(
      "zenphal.Cancelled",
      "Raised when the cancel callable given to align() or decompose() returned true: the computation stopped and "
      "nothing was returned. Ctrl-C raises KeyboardInterrupt instead.",
      PyExc_Exception, nullptr);
  structureNoteType = PyErr_NewExceptionWithDoc(
      "zenphal.StructureNote",
      "A note on a structure as read, warned with this category (zenphal-cli prints it on stderr): "
      "the first of several structures used, lines passed over, pairs of a family's consensus dropped.",
      PyExc_UserWarning, nullptr);
  incompleteType = PyErr_NewExceptionWithDoc(
      "zenphal.IncompleteWarning",
      "Warned by decompose() when the search hit one of its loop bounds (zenphal-cli warns on stderr; "
      "Decomposition.incomplete is true) or listed no polygon at all: polygons are missing.",
      PyExc_UserWarning, nullptr);
  // A failed creation leaves Python's own error set, which error_already_set carries out of module
  // initialisation.
  if (cancelledType == nullptr || structureNoteType == nullptr || incompleteType == nullptr) {
    throw py::error_already_set();
  }
  m.add_object("Cancelled", py::handle(cancelledType));
  m.add_object("StructureNote", py::handle(structureNoteType));
  m.add_object("IncompleteWarning", py::handle(incompleteType));

  // Each engine exception type is given the Python type shown; the catch order decides which
  // handler applies to a type that matches several.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      std::rethrow_exception(p);
    } catch (const OutOfMemoryError& e) {
      SetError(PyExc_MemoryError, e.what());
    } catch (const std::bad_alloc&) {
      SetError(PyExc_MemoryError, "not enough memory");
    } catch (const InputError& e) {
      SetError(PyExc_ValueError, e.what());
    } catch (const FileReadError& e) {
      SetFileReadError(e);
    } catch (const Cancelled&) {
      SetError(cancelledType, "cancelled");
    } catch (const InternalError& e) {
      SetError(PyExc_RuntimeError, std::string("internal error: ") + e.what());
    }
  });
}

}  // namespace zenphal::python

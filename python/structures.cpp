/*
 * Turns Python values (strings, path-like objects, iterables of pairs or stems, pickled tuples)
 * into Structure values and binds zenphal.Structure, the _StockholmAlignment helper class and the
 * structure_formats() and examples() functions. Every way of making a structure ends in Make,
 * which builds the CRnaStructure from a StructureSource, checks it and prefixes any InputError
 * with the source's label. Helpers such as LatinBytes, PathBytes, FormatArgument and StemText
 * convert Python arguments first and raise TypeError or ValueError for wrong ones. A pickle holds
 * the StructureSource fields as an 8-tuple, and a Stockholm member's alignment goes in as its own
 * object. Equality and hashing look only at the built sequence and partner table.
 */
#include "python/structures.h"

#include <pybind11/stl.h>

#include <functional>
#include <optional>
#include <tuple>

#include "computation/outputs.h"
#include "engine/errors.h"
#include "formats/dot_bracket.h"
#include "formats/dot_bracket_line.h"
#include "formats/example_table.h"
#include "formats/format_registry.h"
#include "formats/pair_table.h"
#include "formats/read_structure.h"
#include "formats/structure_source.h"
#include "python/errors.h"

namespace zenphal::python {
namespace {

using Triple = std::tuple<int, int, int>;

// Builds and checks the structure as the computation will; an error is
// prefixed with the label, as zenphal-cli prefixes it with the operand.
Structure Make(StructureSource source) {
  // With an empty label the prefix is empty too, so messages never begin with a bare ": ".
  const std::string prefix = source.label.empty() ? "" : source.label + ": ";
  std::shared_ptr<const CRnaStructure> built;
  // The typed stem text is checked before the constructor runs, so a bad stem text reports its own
  // problem under "stems: ".
  if (source.typedStems) {
    if (auto problem = StemTextProblem(*source.typedStems)) throw InputError(prefix + "stems: " + *problem);
  }
  try {
    // Only an InputError from the constructor is caught and rethrown with the label prefix; any
    // other exception passes through unchanged.
    built = std::make_shared<const CRnaStructure>(source);
  } catch (const InputError& e) {
    throw InputError(prefix + e.what());
  }
  // A structure with zero bases is refused here, whatever the constructor accepts.
  if (built->length == 0) throw InputError(prefix + "the structure has no bases");
  return {std::move(source), std::move(built)};
}

// A structure made from Python data, named name (which may be empty).
Structure Make(const std::string& name, SecondaryStructure structure) {
  // SourceOf also receives the name; the assignment below makes sure the source's name field holds
  // it.
  StructureSource source = SourceOf(std::move(structure), name);
  source.name = name;
  return Make(std::move(source));
}

// Bases are bytes: one Latin-1 character each.
std::string LatinBytes(const char* argument, py::handle value) {
  if (!py::isinstance<py::str>(value)) {
    Raise(PyExc_TypeError, std::string(argument) + " must be a str, not " +
                               std::string(py::str(py::type::handle_of(value).attr("__name__"))));
  }
  // Fails for any code point above 255. On success it returns a new reference, which the steal
  // below releases.
  PyObject* encoded = PyUnicode_AsLatin1String(value.ptr());
  if (encoded == nullptr) {
    // The pending UnicodeEncodeError is cleared so that the ValueError raised next is the only
    // error Python sees.
    PyErr_Clear();
    Raise(PyExc_ValueError, std::string(argument) +
                                ": holds a character that is not a single byte; bases are letters such as A, C, G, "
                                "U (any Latin-1 character is taken as written)");
  }
  return py::reinterpret_steal<py::bytes>(encoded).cast<std::string>();
}

StructureFormat FormatArgument(const std::string& format) {
  const std::optional<StructureFormat> f = StructureFormatFromName(format);
  if (!f) {
    // The message lists every accepted name, separated by commas.
    std::string names;
    for (const std::string& name : StructureFormatNames()) names += (names.empty() ? "" : ", ") + name;
    Raise(PyExc_ValueError, "format: '" + format + "' is not one of " + names);
  }
  return *f;
}

// The reader names the sequence line 1 and the structure line 2 of the text
// made of the two; messages name them as the arguments.
std::string DotBracketMessage(std::string message) {
  const auto replace = [&message](const std::string& from, const std::string& to) {
    if (message.starts_with(from)) message = to + message.substr(from.size());
  };
  replace("line 1: ", "sequence: ");
  replace("line 2: ", "structure: ");
  replace("line 2, column ", "structure, column ");
  if (const size_t at = message.find(" (line 1)"); at != std::string::npos) message.erase(at, 9);
  return message;
}

Structure FromDotBracket(const std::string& sequence, const std::string& structure, const std::string& name) {
  // Both arguments get the same checks; the pointers avoid copying the strings.
  for (const auto& [argument, text] : {std::pair{"sequence", &sequence}, std::pair{"structure", &structure}}) {
    // The two texts are joined into a two-line text below, so a line break inside either would
    // shift the lines the reader sees.
    if (text->find_first_of("\r\n") != std::string::npos) {
      throw InputError(std::string(argument) + ": holds a line break; give one line");
    }
    // Only spaces and tabs, vertical tabs and form feeds count as blank here; a text holding
    // nothing else is reported as empty.
    const size_t first = text->find_first_not_of(" \t\v\f");
    if (first == std::string::npos) throw InputError(std::string(argument) + ": is empty");
    // A text whose first non-blank character is '>' or '#' is refused with its own message, before
    // the reader can make anything of it.
    if ((*text)[first] == '>' || (*text)[first] == '#') {
      throw InputError(std::string(argument) + ": begins with '" + (*text)[first] + "'; give the " + argument +
                       " alone");
    }
  }
  StructureRead read;
  try {
    read = ReadDotBracket(sequence + "\n" + structure + "\n");
  } catch (const InputError& e) {
    throw InputError(DotBracketMessage(e.what()));
  }
  return Make(name, std::move(read));
}

std::string StemText(py::handle stems) {
  // A str is passed on as it is; checking it is left to the structure's construction.
  if (py::isinstance<py::str>(stems)) return stems.cast<std::string>();
  if (!py::isinstance<py::iterable>(stems)) {
    Raise(PyExc_TypeError, "stems must be a stem text or an iterable of (left, right, pairs) triples");
  }
  std::string text;
  for (py::handle stem : stems) {
    std::optional<Triple> triple;
    try {
      // A failed cast is swallowed, so any item that is not three ints falls to (-1, -1, -1) and
      // gets the same ValueError as an out-of-range triple.
      triple = stem.cast<Triple>();
    } catch (const py::cast_error&) {
    }
    const auto [l, r, k] = triple.value_or(Triple{-1, -1, -1});
    // Only the range of each number is checked here (0 to kMaxLength); whether the stems fit the
    // sequence is left to the construction.
    const auto fits = [](int v) { return v >= 0 && v <= CRnaStructure::kMaxLength; };
    if (!fits(l) || !fits(r) || !fits(k)) {
      Raise(PyExc_ValueError, "stems: " + std::string(py::str(py::repr(stem))) +
                                  " is not a stem: three whole numbers from 0 (left end, right end, number of "
                                  "pairs), positions from 0");
    }
    // For [(1, 5, 2), (7, 12, 1)] the text becomes "1 5 2 7 12 1", the form the stem text takes.
    if (!text.empty()) text += ' ';
    text += std::to_string(l) + ' ' + std::to_string(r) + ' ' + std::to_string(k);
  }
  return text;
}

Structure FromPairs(const std::string& sequence, py::handle pairs, const std::string& name) {
  // Unlike the constructor, which drops spaces, from_pairs refuses any white space, because pair
  // positions count every character.
  if (sequence.find_first_of(" \t\r\n\v\f") != std::string::npos) {
    throw InputError("sequence: holds white space; give the bases alone");
  }
  // n is capped at kMaxLength + 1, so the partner table stays bounded for an oversized sequence,
  // and positions past the cap are reported as out of range. For a 10-base sequence, n is 10 and
  // positions run from 0 to 9.
  const int n = static_cast<int>(std::min<size_t>(sequence.size(), CRnaStructure::kMaxLength + size_t{1}));
  formats::PairTable partner(static_cast<size_t>(n), -1);
  for (py::handle pair : pairs) {
    std::optional<std::pair<int, int>> ij;
    try {
      ij = pair.cast<std::pair<int, int>>();
    } catch (const py::cast_error&) {
    }
    const std::string shown = py::str(py::repr(pair));
    // Refused items: anything that does not cast to two ints, a negative or out-of-range position,
    // and a base paired with itself.
    if (!ij || ij->first < 0 || ij->second < 0 || ij->first >= n || ij->second >= n || ij->first == ij->second) {
      throw InputError("pairs: " + shown + " is not a pair of two positions of the sequence (from 0 to " +
                       std::to_string(n - 1) + ")");
    }
    // Both ends are checked before either is written. Giving (3, 7) and then (7, 3) or (3, 9)
    // reports position 3 as already paired with 7.
    for (int position : {ij->first, ij->second}) {
      if (partner[static_cast<size_t>(position)] >= 0) {
        throw InputError("pairs: " + shown + " pairs position " + std::to_string(position) +
                         ", which is already paired with " + std::to_string(partner[static_cast<size_t>(position)]));
      }
    }
    partner[static_cast<size_t>(ij->first)] = ij->second;
    partner[static_cast<size_t>(ij->second)] = ij->first;
  }
  // The partner table is symmetric here: each pair is stored at both of its ends.
  return Make(name, StructureFromPairs(sequence, std::move(partner)));
}

std::vector<std::pair<int, int>> PairsOf(const Structure& s) {
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i < s.built->length; ++i) {
    // Only the lower end emits a pair (partner > i, which also skips negative entries), so each
    // pair appears once and the list is sorted by i.
    if (s.built->partner[static_cast<size_t>(i)] > i) pairs.emplace_back(i, s.built->partner[static_cast<size_t>(i)]);
  }
  return pairs;
}

// The stems of the pairs: one per run of stacked pairs.
std::vector<Triple> StemsOf(const Structure& s) {
  // The table holds -1 wherever IsPaired is false and the partner elsewhere, as StemsFromPairs
  // takes it.
  PairTable partner(static_cast<size_t>(s.built->length), -1);
  for (int i = 0; i < s.built->length; ++i) {
    if (s.built->IsPaired(i)) partner[static_cast<size_t>(i)] = s.built->partner[static_cast<size_t>(i)];
  }
  std::vector<Triple> stems;
  for (const Stem& stem : StemsFromPairs(partner)) stems.emplace_back(stem.left, stem.right, stem.pairs);
  return stems;
}

// A pickled structure: its value and where it was read, the Stockholm
// alignment it belongs to among it, so that a copy (copy, deepcopy, pickle,
// multiprocessing) still finds its reference alignment. The alignment goes
// as an object of its own, the same Python object for every structure that
// shares it: pickling many members of one family writes the family once, and
// reading them back shares it again.
py::bytes Bytes(const std::string& s) { return py::bytes(s); }

// The Python object of a shared alignment (pybind keeps one per alignment
// while it lives).
py::object AlignmentObject(const std::shared_ptr<const StockholmAlignment>& alignment) {
  // The class is bound with a non-const shared_ptr holder, hence the const cast. pybind11 returns
  // the Python object it already holds for a pointer it wraps, so structures sharing one alignment
  // share one object.
  return py::cast(std::const_pointer_cast<StockholmAlignment>(alignment));
}

py::tuple AlignmentState(const StockholmAlignment& a) {
  py::list sequences;
  for (const StockholmSequence& s : a.sequences) {
    // The texts go as bytes rather than str, so contents that are not valid UTF-8 survive the
    // round trip.
    sequences.append(py::make_tuple(Bytes(s.name), Bytes(s.row), Bytes(s.ss), s.pairs, s.line, Bytes(s.ssNote),
                                    Bytes(s.ssProblem)));
  }
  // Six fields; AlignmentFromState reads them back at the same positions.
  return py::make_tuple(a.line, Bytes(a.id), Bytes(a.accession), sequences, Bytes(a.ssCons), a.consensusPairs);
}

StockholmAlignment AlignmentFromState(const py::tuple& t) {
  // A tuple of the wrong length raises the shared message; wrong element types raise from the
  // casts instead.
  if (t.size() != 6) Raise(PyExc_ValueError, "not the state of a zenphal.Structure");
  StockholmAlignment a;
  a.line = t[0].cast<int>();
  a.id = t[1].cast<std::string>();
  a.accession = t[2].cast<std::string>();
  for (py::handle item : t[3].cast<py::list>()) {
    const py::tuple s = item.cast<py::tuple>();
    if (s.size() != 7) Raise(PyExc_ValueError, "not the state of a zenphal.Structure");
    // The seven fields go in the order AlignmentState writes them, which is also the member order
    // the brace initialiser fills.
    a.sequences.push_back({s[0].cast<std::string>(), s[1].cast<std::string>(), s[2].cast<std::string>(),
                           s[3].cast<PairTable>(), s[4].cast<int>(), s[5].cast<std::string>(),
                           s[6].cast<std::string>()});
  }
  a.ssCons = t[4].cast<std::string>();
  a.consensusPairs = t[5].cast<PairTable>();
  return a;
}

py::tuple StructureState(const Structure& s) {
  const StructureSource& o = s.source;
  // None stands for "no typed stems", which is different from an empty stem text.
  const py::object stems = o.typedStems ? py::object(Bytes(*o.typedStems)) : py::object(py::none());
  py::object stockholm = py::none();
  if (o.stockholm) {
    // The inner tuple is (alignment index, sequence index, shared alignment object), the order
    // StructureFromState unpacks.
    stockholm = py::make_tuple(o.stockholm->alignmentIndex, o.stockholm->sequence,
                               AlignmentObject(o.stockholm->alignment));
  }
  // Eight fields: label, path, bases, typed stems or None, pairs, notes, name, and the Stockholm
  // tuple or None.
  return py::make_tuple(Bytes(o.label), Bytes(o.path), Bytes(o.bases), stems, o.pairs, o.notes, Bytes(o.name),
                        stockholm);
}

Structure StructureFromState(const py::tuple& t) {
  StructureSource o;
  // In a 6-tuple, t[0] is the label, t[1] the path, t[2] the bases, t[3] the stem text, t[4] the
  // notes and t[5] the name; the source is rebuilt from the texts.
  if (t.size() == 6) {  // as pickled before structures kept their origin: the texts
    o = SourceOf(StructureFromTexts(t[2].cast<std::string>(), t[3].cast<std::string>(), t[5].cast<std::string>()),
                 t[0].cast<std::string>());
    o.path = t[1].cast<std::string>();
    o.notes = t[4].cast<std::vector<std::string>>();
    return Make(std::move(o));
  }
  // Any length other than 6 or 8 is refused.
  if (t.size() != 8) Raise(PyExc_ValueError, "not the state of a zenphal.Structure");
  o.label = t[0].cast<std::string>();
  o.path = t[1].cast<std::string>();
  o.bases = t[2].cast<std::string>();
  if (!t[3].is_none()) o.typedStems = t[3].cast<std::string>();
  o.pairs = t[4].cast<PairTable>();
  o.notes = t[5].cast<std::vector<std::string>>();
  o.name = t[6].cast<std::string>();
  if (!t[7].is_none()) {
    const py::tuple s = t[7].cast<py::tuple>();
    if (s.size() != 3) Raise(PyExc_ValueError, "not the state of a zenphal.Structure");
    // The type is checked before the cast, so a foreign object gives the same message as any other
    // malformed state.
    if (!py::isinstance<StockholmAlignment>(s[2])) Raise(PyExc_ValueError, "not the state of a zenphal.Structure");
    std::shared_ptr<const StockholmAlignment> alignment = s[2].cast<std::shared_ptr<StockholmAlignment>>();
    const size_t index = s[0].cast<size_t>(), sequence = s[1].cast<size_t>();
    // The sequence index is checked against the alignment here; the alignment index is stored
    // without a check.
    if (sequence >= alignment->sequences.size()) Raise(PyExc_ValueError, "not the state of a zenphal.Structure");
    // The shared_ptr is moved in, so every structure unpickled with the same alignment object
    // points at one alignment.
    o.stockholm = StockholmOrigin{std::move(alignment), index, sequence};
  }
  // Rebuilding through Make checks a pickled state exactly like new input.
  return Make(std::move(o));
}

// "layout", "dot-bracket", ... or "stockholm": every format but auto.
std::string QuotedFormatNames() {
  std::string text;
  const std::vector<StructureFormatEntry>& formats = StructureFormats();
  for (size_t i = 0; i < formats.size(); ++i) {
    // With three names this gives "a", "b" or "c"; a single name is quoted alone.
    if (i > 0) text += i + 1 == formats.size() ? " or " : ", ";
    text += "\"" + std::string(formats[i].name) + "\"";
  }
  return text;
}

}  // namespace

std::string PathBytes(py::handle value) {
  // PyOS_FSPath accepts str, bytes and objects with __fspath__, and sets a Python error for
  // anything else, which is rethrown as it is.
  PyObject* path = PyOS_FSPath(value.ptr());
  if (path == nullptr) throw py::error_already_set();
  py::object fspath = py::reinterpret_steal<py::object>(path);
  std::string bytes;
  // bytes paths are taken unchanged; str paths are encoded with Python's file-system encoding and
  // error handler.
  if (PyBytes_Check(fspath.ptr())) {
    bytes = fspath.cast<std::string>();
  } else {
    PyObject* encoded = PyUnicode_EncodeFSDefault(fspath.ptr());
    if (encoded == nullptr) throw py::error_already_set();
    bytes = py::reinterpret_steal<py::bytes>(encoded).cast<std::string>();
  }
  // No file name holds a NUL; the file system would read the name only up
  // to it, another file. Python's open() refuses it so too.
  if (bytes.find('\0') != std::string::npos) {
    Raise(PyExc_ValueError, std::string(py::str(py::repr(fspath))) + ": embedded null character in the path");
  }
  return bytes;
}

std::string StructureTitle(const Structure& s) { return StructureName(s.source); }

Structure ReadStructure(const std::string& operand, const std::string& format) {
  // The format name is resolved first, so an unknown one fails before any file is opened; each
  // note is then warned as StructureNote.
  StructureSource source = LoadStructureSource(operand, FormatArgument(format));
  for (const std::string& note : source.notes) WarnNote(note);
  if (operand.starts_with("example:")) {
    // For "example:N" the name comes from row N - 1 of the table: example:3 takes index 2.
    source.name = ExampleTable()[static_cast<size_t>(std::stoi(operand.substr(8)) - 1)].name;
  }
  return Make(std::move(source));
}

Structure StructureArgument(const char* name, py::handle value) {
  // A Structure argument is returned as a copy; a str or path-like argument is read with format
  // "auto".
  if (py::isinstance<Structure>(value)) return value.cast<Structure>();
  if (py::isinstance<py::str>(value) || py::hasattr(value, "__fspath__")) return ReadStructure(PathBytes(value), "auto");
  // Any other argument raises TypeError naming its type.
  Raise(PyExc_TypeError, std::string(name) + " must be a Structure, or a file or example:N to read one, not " +
                             std::string(py::str(py::type::handle_of(value).attr("__name__"))));
}

void BindStructures(py::module_& m) {
  py::class_<Structure> c(m, "Structure", R"doc(One RNA secondary structure: its bases and its base pairs.

Read one from a file (Structure.read), make one from a dot-bracket string
(Structure.from_dot_bracket), from base pairs (Structure.from_pairs) or from
bases and stems (Structure(sequence, stems)). The engine checks it when it is
made: a structure that zenphal-cli would refuse raises ValueError with the
same message. Structures are immutable; two are equal when their bases and
pairs are.

Bases are compared exactly as written (g and G differ, T and U too). A base is
one byte; a byte that is not ASCII shows as the Latin-1 character of its value.)doc");
  // Setting __module__ makes the class show and pickle as zenphal.Structure, and pickle finds the
  // class by that name.
  c.attr("__module__") = "zenphal";

  c.def(py::init([](py::handle sequence, py::handle stems, const std::string& name) {
          // The sequence becomes Latin-1 bytes and the stems a stem text before both go to
          // StructureFromTexts; the name is passed on to Make.
          return Make(name, StructureFromTexts(LatinBytes("sequence", sequence), StemText(stems)));
        }),
        py::arg("sequence"), py::arg("stems") = "", py::kw_only(), py::arg("name") = "",
        R"doc(A structure from its bases and its stems.

sequence: the bases, one character each (spaces are dropped).
stems: each stem as (left end, right end, number of pairs), positions from 0,
  for example [(1, 5, 2), (7, 12, 1)] pairs 1-5, 2-4 and 7-12; or the same as
  a stem text, "1 5 2 7 12 1", as the input dialog takes it.
name: names the structure in messages and reprs.)doc");

  // The docstring is built at run time from the format registry, so it lists whatever formats
  // StructureFormats holds.
  static const std::string readDoc = R"doc(The structure a file holds, named as zenphal-cli names RNA1 and RNA2.

path: a file in )doc" + StructureFormatTitles() + R"doc(;
  FILE#K picks the K-th structure of a file holding several, FILE#NAME and
  FILE#FAMILY#NAME a sequence of a Stockholm file; example:N (1 to 6) a row
  of the built-in examples.
format: "auto" (told from the content) or a name of structure_formats():
  )doc" + QuotedFormatNames() + R"doc(.

What zenphal-cli notes on stderr (the first of several structures used,
lines passed over, consensus pairs dropped) is warned as StructureNote.
Raises FileNotFoundError, PermissionError, IsADirectoryError or OSError for a
file that cannot be read, ValueError for one that cannot be used, both with
zenphal-cli's message.)doc";
  c.def_static(
      "read",
      [](py::handle path, const std::string& format) { return ReadStructure(PathBytes(path), format); },
      py::arg("path"), py::arg("format") = "auto", readDoc.c_str());

  c.def_static(
      "from_dot_bracket",
      [](py::handle sequence, py::handle structure, const std::string& name) {
        // Both texts are converted to bytes before FromDotBracket checks and joins them.
        return FromDotBracket(LatinBytes("sequence", sequence), LatinBytes("structure", structure), name);
      },
      py::arg("sequence"), py::arg("structure"), py::kw_only(), py::arg("name") = "",
      R"doc(A structure from a sequence and its dot-bracket string, as ViennaRNA writes them.

structure: one character per base, "." unpaired, "()" paired, and "[]", "{}",
  "<>" for pairs that cross the others; an energy may follow, as RNAfold
  prints it: "((...)) (-1.20)".)doc");

  c.def_static(
      "from_pairs",
      [](py::handle sequence, py::iterable pairs, const std::string& name) {
        // pairs must be iterable (pybind11 checks this); each item is checked in FromPairs.
        return FromPairs(LatinBytes("sequence", sequence), pairs, name);
      },
      py::arg("sequence"), py::arg("pairs"), py::kw_only(), py::arg("name") = "",
      R"doc(A structure from its bases and base pairs (i, j), positions from 0.

Crossing pairs (pseudoknots) are allowed; a position may pair once.)doc");

  c.def_property_readonly("sequence", [](const Structure& s) { return BaseText(s.built->sequence); },
                          "The bases, one character each.");
  c.def_property_readonly("pairs", &PairsOf, "The base pairs (i, j), i < j, by i; positions from 0.");
  c.def_property_readonly("stems", &StemsOf,
                          "The pairs as stems (left end, right end, number of pairs), one per run of stacked "
                          "pairs, by left end; positions from 0.");
  c.def_property_readonly("stem_text", [](const Structure& s) { return Utf8Text(s.source.StemText()); },
                          "The stem text: as typed or read, or as made from the pairs.");
  c.def_property_readonly("name", [](const Structure& s) { return Utf8Text(s.source.name); },
                          "The sequence's name in a Stockholm file, the example's name, or the name given; "
                          "may be empty.");
  c.def_property_readonly("label", [](const Structure& s) { return Utf8Text(s.source.label); },
                          "How messages name the structure: the file operand it was read from, or the name "
                          "given; may be empty.");
  c.def_property_readonly("notes", [](const Structure& s) {
    py::list notes;
    for (const std::string& note : s.source.notes) notes.append(Utf8Text(note));
    return notes;
  }, "The notes warned when it was read.");
  c.def("to_dot_bracket", [](const Structure& s) { return ToDotBracketLine(*s.built); },
        R"doc(The pairs as a dot-bracket string: "." unpaired, "()" paired, and "[]",
"{}", "<>" for pairs crossing those. ValueError when four bracket kinds do not
suffice.)doc");
  c.def("__len__", [](const Structure& s) { return s.built->length; });
  // Returning NotImplemented for a non-Structure lets Python try the other operand and fall back
  // to identity, so the comparison gives False instead of raising.
  c.def("__eq__", [](const Structure& a, py::handle b) -> py::object {
    if (!py::isinstance<Structure>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
    const Structure& other = b.cast<const Structure&>();
    // Names, labels and notes take no part in equality.
    return py::bool_(a.built->sequence == other.built->sequence && a.built->partner == other.built->partner);
  });
  c.def("__hash__", [](const Structure& s) {
    // The hash mixes the sequence hash with every partner entry in order, so equal structures hash
    // alike, as __eq__ requires.
    size_t h = std::hash<std::string>()(s.built->sequence);
    for (int16_t p : s.built->partner) h = h * 1000003u ^ static_cast<size_t>(p);
    return h;
  });
  // By value, for multiprocessing and copy: the structure, its names and,
  // for a Stockholm member, its alignment (so the copy finds its reference).
  c.def(py::pickle(&StructureState, &StructureFromState));

  // The Stockholm alignment a structure was read from, as its pickled state
  // holds it; not for use on its own.
  py::class_<StockholmAlignment, std::shared_ptr<StockholmAlignment>> alignment(m, "_StockholmAlignment");
  // The alignment is pickled through its own state; unpickling makes a new shared_ptr that the
  // structures restored with it then share.
  alignment.def(py::pickle([](const StockholmAlignment& a) { return AlignmentState(a); },
                           [](const py::tuple& t) { return std::make_shared<StockholmAlignment>(AlignmentFromState(t)); }));
  c.def("__repr__", [](const Structure& s) {
    const std::string title = StructureTitle(s);
    // The quoted title is left out when the structure has neither a name nor a label.
    return Utf8Text("<zenphal.Structure" + (title.empty() ? "" : " '" + title + "'") + ": " +
                    Counted(static_cast<size_t>(s.built->length), "base") + ", " +
                    Counted(static_cast<size_t>(s.built->pairCount), "pair") + ">");
  });

  m.def(
      "structure_formats",
      [] {
        py::dict formats;
        // "auto" is inserted first, ahead of the registry's entries, so it leads the dict.
        formats["auto"] = "tell from the content";
        for (const StructureFormatEntry& e : StructureFormats()) formats[py::str(std::string(e.name))] = std::string(e.description);
        return formats;
      },
      "The structure formats Structure.read takes, by name (format=), each with what it holds; \"auto\" tells "
      "them from the content. zenphal-cli's --format takes the same names.");

  m.def(
      "examples",
      [] {
        std::vector<Structure> rows;
        // Each row is read through ReadStructure, so it gets the example's name and any notes are
        // warned, as in Structure.read("example:N").
        for (int row = 1; row <= kExampleCount; ++row) rows.push_back(ReadStructure("example:" + std::to_string(row), "auto"));
        return rows;
      },
      "The six built-in example structures (zenphal-cli examples), example:1 to example:6.");
}

}  // namespace zenphal::python

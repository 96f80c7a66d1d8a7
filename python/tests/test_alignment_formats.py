"""Alignments in Stockholm, aligned FASTA and Clustal from Python: the same
texts as zenphal-cli writes, and aligned FASTA and Clustal read by
Biopython's AlignIO (python3-biopython; scripts/setup.sh installs it)."""
import io
import json

import pytest

import zenphal
from conftest import EXAMPLES, INFERNAL, run_cli


def ungapped(row):
    return row.replace("-", "")


def test_the_point_alignment_as_the_command_line_writes_it(tmp_path):
    pair = (EXAMPLES / "yeast-trna.dbn", f"{EXAMPLES}/trnas.ct#2")
    a = zenphal.align(*pair, at=(1, 1))
    for method, suffix in (("to_stockholm", "sto"), ("to_fasta", "fa"), ("to_clustal", "aln")):
        path = tmp_path / f"a.{suffix}"
        result = run_cli("align", *pair, "--at", "1,1", "--alignment", path)
        assert result.status == 0, result.err
        assert getattr(a, method)() == path.read_text(), method
    sto = a.to_stockholm()
    # The rows are the alignment's, '-' for its '_'.
    assert a.top.replace("_", "-") in sto and a.bottom.replace("_", "-") in sto
    assert "#=GC SS_cons" in sto


def test_the_decomposition_and_its_polygons(tmp_path):
    pair = (EXAMPLES / "yeast-trna.bpseq", f"{EXAMPLES}/trnas.ct#2")
    d = zenphal.decompose(*pair)
    path = tmp_path / "d.sto"
    assert run_cli("decompose", *pair, "--alignments", path).status == 0
    assert d.to_stockholm() == path.read_text()
    blocks = d.to_stockholm().split("# STOCKHOLM 1.0\n")[1:]
    assert len(blocks) == len(d.polygons)
    for polygon, block in zip(d.polygons, blocks):
        assert polygon.to_stockholm() == "# STOCKHOLM 1.0\n" + block
        assert f"#=GF ID   region-{polygon.number}\n" in block
    assert "".join(p.to_fasta() for p in d.polygons) == d.to_fasta()


def test_biopython_reads_fasta_and_clustal():
    AlignIO = pytest.importorskip("Bio.AlignIO", reason="Biopython (python3-biopython) is not installed")
    a = zenphal.align(f"{INFERNAL}/RNaseP.sto#1", f"{INFERNAL}/RNaseP.sto#2", at=(1, 1))
    rows = [a.top.replace("_", "-"), a.bottom.replace("_", "-")]
    for text, form in ((a.to_fasta(), "fasta"), (a.to_clustal(), "clustal")):
        alignment = AlignIO.read(io.StringIO(text), form)
        assert [str(r.seq) for r in alignment] == rows, form
        assert [r.id for r in alignment] == ["E.coli", "S.typhimurium"], form
    # Every region of a decomposition: one Clustal alignment each; FASTA in
    # records of two.
    d = zenphal.decompose(EXAMPLES / "trnas.sto", EXAMPLES / "trnas.sto#2")
    clustal = list(AlignIO.parse(io.StringIO(d.to_clustal()), "clustal"))
    fasta = list(AlignIO.parse(io.StringIO(d.to_fasta()), "fasta", seq_count=2))
    assert len(clustal) == len(fasta) == len(d.polygons)
    for polygon, c, f in zip(d.polygons, clustal, fasta):
        expected = [polygon.top.replace("_", "-"), polygon.bottom.replace("_", "-")]
        assert [str(r.seq) for r in c] == expected == [str(r.seq) for r in f]
        assert f"region-{polygon.number}" in f[0].description
        # Clustal's conservation line: a star where both rows hold one base.
        stars = "".join("*" if x == y != "-" else " " for x, y in zip(*expected))
        assert c.column_annotations["clustal_consensus"] == stars


def test_biopython_reads_the_stockholm():
    AlignIO = pytest.importorskip("Bio.AlignIO", reason="Biopython (python3-biopython) is not installed")
    a = zenphal.align(f"{INFERNAL}/PK-HAV.sto#1", f"{INFERNAL}/PK-HAV.sto#2", at=(1, 1))
    alignment = AlignIO.read(io.StringIO(a.to_stockholm()), "stockholm")
    assert [str(r.seq) for r in alignment] == [a.top.replace("_", "-"), a.bottom.replace("_", "-")]
    first = alignment[0].letter_annotations["secondary_structure"]
    assert len(first) == alignment.get_alignment_length()
    assert "A" in first and "a" in first  # the pseudoknot, in letters


def test_names_come_from_headers_titles_members_and_the_example_table():
    pair = (EXAMPLES / "yeast-trna.dbn", f"{EXAMPLES}/trnas.ct#2")
    assert [zenphal.Structure.read(p).name for p in pair] == ["yeast tRNA", "Leu gene tRNA"]
    a = zenphal.align(*pair, at=(1, 1))
    assert a.names == ("yeast tRNA", "Leu gene tRNA")
    assert json.loads(a.to_json())["names"] == ["yeast tRNA", "Leu gene tRNA"]
    # The rows of the formats, one word each.
    assert a.to_fasta().startswith(">yeast_tRNA ")
    assert zenphal.align("example:5", "example:6", at=(1, 1)).names == ("yeast tRNA", "Leu gene tRNA")
    # A file that names none is named by its operand.
    bpseq = EXAMPLES / "yeast-trna.bpseq"
    assert zenphal.align(bpseq, "example:6", at=(1, 1)).names == (str(bpseq), "Leu gene tRNA")
    d = zenphal.decompose(f"{EXAMPLES}/trnas.sto#1", EXAMPLES / "yeast-trna.dbn")
    assert json.loads(d.to_json())["names"] == ["yeast_tRNA-Phe/1-76", "yeast tRNA"]
    assert (d.first.name, d.second.name) == ("yeast_tRNA-Phe/1-76", "yeast tRNA")


def test_the_rows_beside_their_structures():
    pair = (EXAMPLES / "yeast-trna.dbn", "example:6")
    a = zenphal.align(*pair, at=(1, 1))
    shown = run_cli("align", *pair, "--at", "1,1", "--show-structures", "--line-ends", "lf")
    assert shown.status == 0, shown.err
    assert shown.out.decode().endswith("\n" + a.annotated())
    assert a.annotated().startswith("Score at mismatch 1, gap 1 (match 1, indel 0.5): -26\n\nyeast tRNA     (((((((")
    # The repr: its first line as before, then the rows beside their structures.
    first, _, rest = repr(a).partition("\n")
    assert first == "<zenphal.Alignment at (1, 1): score -26, match 32, mismatch 23, indel 40, gap 15>"
    assert rest == a.annotated().split("\n\n", 1)[1]
    assert "Leu gene tRNA  ----CUUAGAGUGGCAGAGCCCGGACAUUGC---AAAAGGCCU-AAGCCCUUU----CUA\n" in rest

"""Numbers and texts read right: stems that would wrap, paths with a NUL,
scores beyond the search's resolution, bases written apart."""
import warnings

import pytest

import zenphal

from conftest import EXAMPLES


def test_stem_numbers_that_would_wrap_are_refused():
    with pytest.raises(ValueError, match=r"stems: stem 1 \(65536 65543 1\): 65536 is larger than 32767"):
        zenphal.Structure("ACGUACGU", "65536 65543 1")
    with pytest.raises(ValueError, match=r"'1x' is not a whole number"):
        zenphal.Structure("ACGUACGU", "0 7 1x")
    assert zenphal.Structure("ACGUACGU", "0 7 1").pairs == [(0, 7)]


def test_a_path_with_a_nul_is_refused_not_cut():
    with pytest.raises(ValueError, match="embedded null character"):
        zenphal.Structure.read("a\x00b")
    with pytest.raises(ValueError, match="embedded null character"):
        zenphal.Structure.read(str(EXAMPLES / "yeast-trna.dbn") + "\x00.txt")


def test_scores_beyond_the_search_are_refused():
    with pytest.raises(ValueError, match="too large to decompose"):
        zenphal.decompose("example:5", "example:6", match=999999999)


def test_bases_written_apart_warn_and_normalise():
    upper = zenphal.Structure.read(EXAMPLES / "yeast-trna.dbn")
    lower = zenphal.Structure(upper.sequence.lower(), upper.stems, name="lower")
    with pytest.warns(zenphal.StructureNote, match="lower is written in lower case.*normalise_bases=True"):
        apart = zenphal.align(upper, lower, mismatch=1, gap=1)
    assert apart.counts["match"] == 0
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        same = zenphal.align(upper, lower, mismatch=1, gap=1, normalise_bases=True)
        assert same.counts == zenphal.align(upper, upper, mismatch=1, gap=1).counts
        d = zenphal.decompose(upper, lower, normalise_bases=True)
    assert d.report() == zenphal.decompose(upper, upper).report()


def test_out_of_memory_raises_memory_error():
    # In a child limited to 1 GiB of address space: tables for two
    # 12,000-base structures do not fit.
    import subprocess
    import sys
    code = (
        "import resource, zenphal\n"
        "resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))\n"
        "s = zenphal.Structure('ACGU' * 3000, [(0, 11999, 2000)])\n"
        "try:\n"
        "    zenphal.align(s, s, mismatch=1, gap=1)\n"
        "except MemoryError as e:\n"
        "    print('MemoryError', e)\n"
    )
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
    assert out.stdout.startswith("MemoryError not enough memory for the alignment tables of 12000 x 12000 bases"), (
        out.stdout + out.stderr)

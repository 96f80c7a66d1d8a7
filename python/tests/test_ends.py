"""End-free alignments (ends="free"), as zenphal-cli --ends free takes them:
the same decomposition, report and point, and the end columns."""
import os

import pytest

import zenphal
from conftest import run_cli

EXAMPLES = os.path.join(os.path.dirname(__file__), "..", "..", "examples")
HAIRPIN = os.path.join(EXAMPLES, "hairpin.dbn")
WITH_ENDS = os.path.join(EXAMPLES, "hairpin-ends.dbn")


def test_decompose_end_free_gives_the_cli_json_and_report(tmp_path):
    out = tmp_path / "d.json"
    cli = run_cli("decompose", "-q", HAIRPIN, WITH_ENDS, "--ends", "free", "--json", out)
    assert cli.status == 0, cli.err
    d = zenphal.decompose(HAIRPIN, WITH_ENDS, ends="free")
    assert d.to_json() == out.read_text()
    assert d.report().encode("latin-1") == cli.out
    (polygon,) = d.polygons
    assert polygon.counts["indel"] == 0 and polygon.counts["gap"] == 0
    assert polygon.ends == {"leading": (0, 2), "trailing": (0, 2)}
    glob = zenphal.decompose(HAIRPIN, WITH_ENDS)
    assert glob.polygons[0].counts["indel"] == 4
    assert glob.polygons[0].ends == {"leading": (0, 0), "trailing": (0, 0)}


def test_align_end_free():
    cli = run_cli("align", HAIRPIN, WITH_ENDS, "--ends", "free", "--at", "1,1", "--json")
    assert cli.status == 0, cli.err
    a = zenphal.align(HAIRPIN, WITH_ENDS, mismatch=1, gap=1, ends="free")
    assert a.to_json().encode() == cli.out
    assert a.score == 9.0
    assert a.ends == {"leading": (0, 2), "trailing": (0, 2)}
    assert "\r\nMode:end-free\r\n" in a.report()


@pytest.mark.parametrize("ends", ["local", None, 1])
def test_ends_is_free_or_global(ends):
    with pytest.raises(ValueError, match='ends must be "global" or "free"'):
        zenphal.align(HAIRPIN, WITH_ENDS, mismatch=1, gap=1, ends=ends)

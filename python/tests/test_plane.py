"""Any two of the four scores span the plane, as zenphal-cli --plane takes
them: the same decomposition, report and point, and the same rules."""
import pytest

import zenphal
from conftest import run_cli


def test_indel_gap_plane_gives_the_cli_json_and_report(tmp_path):
    out = tmp_path / "d.json"
    cli = run_cli("decompose", "-q", "example:5", "example:6", "--plane", "indel,gap", "--mismatch", "1",
                  "--indel", "0,2", "--gap", "0,4", "--json", out)
    assert cli.status == 0, cli.err
    d = zenphal.decompose("example:5", "example:6", plane=("indel", "gap"), mismatch=1, indel=(0, 2), gap=(0, 4))
    assert d.to_json() == out.read_text()
    assert d.report().encode("latin-1") == cli.out
    assert "The plane is Indel score (x) by Gap score (y)" in d.report()
    assert repr(d).endswith("polygons over indel [0, 2] x gap [0, 4]>")


def test_align_at_a_point_of_the_plane():
    cli = run_cli("align", "example:5", "example:6", "--plane", "match,gap", "--mismatch", "1", "--at", "2,0.5",
                  "--json")
    assert cli.status == 0, cli.err
    a = zenphal.align("example:5", "example:6", plane=("match", "gap"), mismatch=1, at=(2, 0.5))
    assert a.to_json().encode() == cli.out
    assert a.report().startswith("MatchScore:2\r\nMismatchScore:1\r\nIndelScore:0.500\r\nGapScore:0.500\r\n"
                                 "Plane:MatchScore x GapScore\r\n")
    # The first design's call is unchanged.
    assert zenphal.align("example:5", "example:6", mismatch=1, gap=4).report().startswith("MatchScore:1\r\n")


@pytest.mark.parametrize("call,error,message", [
    (lambda: zenphal.decompose("example:1", "example:2", plane=("indel", "gap")), ValueError,
     "mismatch: the mismatch score is off the plane ('indel', 'gap') and has no default"),
    (lambda: zenphal.decompose("example:1", "example:2", plane=("gap", "gap")), ValueError,
     "plane must be two different score names"),
    (lambda: zenphal.decompose("example:1", "example:2", plane="indel,gap"), TypeError,
     "plane must be two different score names"),
    (lambda: zenphal.decompose("example:1", "example:2", plane=("indel", "gap"), mismatch=(0, 1)), ValueError,
     "mismatch: a range, but the mismatch score is off the plane"),
    (lambda: zenphal.align("example:1", "example:2", plane=("indel", "gap"), mismatch=1, indel=1, at=(1, 1)),
     ValueError, "indel: the indel score spans the plane ('indel', 'gap'); its value is a coordinate of at"),
    (lambda: zenphal.align("example:1", "example:2", plane=("indel", "gap"), mismatch=1), ValueError,
     "at: give the point (x, y) of the plane ('indel', 'gap')"),
])
def test_plane_rules(call, error, message):
    with pytest.raises(error, match=None) as raised:
        call()
    assert message in str(raised.value)

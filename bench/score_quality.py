"""How well the scores of the ink-aligned modes point at their errors.

A zone is wrong when its cut count differs from its boundaries or when one of its cuts misses
the blank gap of a boundary that has one; a cut is judged only at a boundary with a gap. For
both the tool reports the AUC (the chance that a wrong one scores below a right one, ties
counting half), and for zones the shares of wrong and of right zones whose alignscore lies
below the threshold. alignment_quality.py renders the pages and calls measure() per page.
"""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Protocol, Sequence

DEFAULT_THRESHOLD = 0.4  # ZONEFORGE_ALIGN_THRESHOLD's default in zoneforge
GOAL_AUC = 0.90
GOAL_WRONG_NAMED = 80.0  # % of wrong zones below the threshold, at least
GOAL_RIGHT_NAMED = 25.0  # % of right zones below the threshold, at most


class BoxLike(Protocol):
    x0: int
    x1: int


class LineLike(Protocol):
    paw_boxes: Sequence[BoxLike]
    word_boxes: Sequence[BoxLike]


def floats(text: str) -> list[float]:
    """The values of a comma-separated list, in written order."""
    return [float(v) for v in text.split(",") if v.strip()]


def auc(low: Sequence[float], high: Sequence[float]) -> float | None:
    """The chance that a value of `low` lies below one of `high`, ties counting half; None when
    either side is empty."""
    if not low or not high:
        return None
    ordered = sorted([(v, 0) for v in low] + [(v, 1) for v in high])
    rank_sum = 0.0  # ranks of `high`, ties sharing their mean rank
    i = 0
    while i < len(ordered):
        j = i
        while j < len(ordered) and ordered[j][0] == ordered[i][0]:
            j += 1
        mean_rank = (i + 1 + j) / 2
        rank_sum += mean_rank * sum(1 for _, side in ordered[i:j] if side == 1)
        i = j
    n_high = len(high)
    return (rank_sum - n_high * (n_high + 1) / 2) / (len(low) * n_high)


@dataclass
class ScoreTally:
    wrong_zones: list[float] = field(default_factory=list)  # alignscore of each wrong zone
    right_zones: list[float] = field(default_factory=list)
    wrong_cuts: list[float] = field(default_factory=list)   # confidence of each cut off its gap
    right_cuts: list[float] = field(default_factory=list)

    def add(self, other: "ScoreTally") -> None:
        for name in ("wrong_zones", "right_zones", "wrong_cuts", "right_cuts"):
            getattr(self, name).extend(getattr(other, name))


def measure_spans(lines: Sequence[Sequence[tuple[int, int]]], zones: Sequence[dict[str, str]]
                  ) -> ScoreTally:
    """Judges each zone and each cut of one page against the true parts of its line: per line,
    the first and last page column of each PAW (or word) in reading order, right to left."""
    tally = ScoreTally()
    for spans, zone in zip(lines, zones):
        written = [int(v) for v in zone.get("offsets", "").split(",") if v.strip()]
        scores = floats(zone.get("cutscores", ""))
        score = float(zone.get("alignscore", "0") or 0)
        if len(scores) != len(written):
            scores = [score] * len(written)  # a file without cutscores: the zone's score
        wrong = len(written) != len(spans) - 1
        if not wrong:
            col = int(zone["col"])
            for k in range(len(spans) - 1):
                right, left = spans[k], spans[k + 1]
                if left[1] + 1 > right[0] - 1:
                    continue  # no blank column between the two
                at = len(written) - 1 - k  # offsets ascend, boundaries run right to left
                inside = left[1] + 1 <= col + written[at] <= right[0] - 1
                (tally.right_cuts if inside else tally.wrong_cuts).append(scores[at])
                wrong = wrong or not inside
        (tally.wrong_zones if wrong else tally.right_zones).append(score)
    return tally


def measure(lines: Sequence[LineLike], zones: Sequence[dict[str, str]], paws: bool) -> ScoreTally:
    """measure_spans with the true PAW (or word) boxes of alignment_quality.py's lines."""
    return measure_spans([[(b.x0, b.x1 - 1) for b in (line.paw_boxes if paws else line.word_boxes)]
                          for line in lines], zones)


def share_below(values: Sequence[float], threshold: float) -> str:
    if not values:
        return "-"
    below = sum(1 for v in values if v < threshold)
    return f"{100.0 * below / len(values):.1f} ({below}/{len(values)})"


def figure(value: float | None) -> str:
    return "-" if value is None else f"{value:.3f}"


def table(rows: dict[tuple[str, str, str], ScoreTally], threshold: float,
          column: str = "variant") -> list[str]:
    """A markdown table, one row per (font, variant, mode); `column` names the variants."""
    out = [f"| font | {column} | mode | zone AUC | wrong zones below {threshold:.2f} % | "
           f"right zones below {threshold:.2f} % | cut AUC |", "|---|---|---|---|---|---|---|"]
    for (font, variant, mode), t in rows.items():
        out.append(f"| {font} | {variant} | {mode} | {figure(auc(t.wrong_zones, t.right_zones))} "
                   f"| {share_below(t.wrong_zones, threshold)} "
                   f"| {share_below(t.right_zones, threshold)} "
                   f"| {figure(auc(t.wrong_cuts, t.right_cuts))} |")
    return out


def set_table(rows: dict[tuple[str, str, str], ScoreTally], threshold: float,
              column: str = "variant") -> list[str]:
    """A markdown table, one row per (variant, mode), all fonts together."""
    sets: dict[tuple[str, str, str], ScoreTally] = {}
    for (_, variant, mode), t in rows.items():
        sets.setdefault(("all", variant, mode), ScoreTally()).add(t)
    return table(sets, threshold, column)


def goal_lines(rows: dict[tuple[str, str, str], ScoreTally], threshold: float,
               column: str = "variant") -> list[str]:
    """Says, per mode, whether every variant (all fonts together) meets the score goals."""
    sets: dict[tuple[str, str], ScoreTally] = {}
    for (_, variant, mode), t in rows.items():
        sets.setdefault((mode, variant), ScoreTally()).add(t)
    out = []
    for mode in sorted({mode for mode, _ in sets}):
        misses = []
        for (name, variant), t in sets.items():
            if name != mode:
                continue
            zone_auc = auc(t.wrong_zones, t.right_zones)
            cut_auc = auc(t.wrong_cuts, t.right_cuts)
            wrong = [v < threshold for v in t.wrong_zones]
            right = [v < threshold for v in t.right_zones]
            named = 100.0 * sum(wrong) / len(wrong) if wrong else 100.0
            flagged = 100.0 * sum(right) / len(right) if right else 0.0
            if ((zone_auc is not None and zone_auc < GOAL_AUC)
                    or (cut_auc is not None and cut_auc < GOAL_AUC)
                    or named < GOAL_WRONG_NAMED or flagged > GOAL_RIGHT_NAMED):
                misses.append(f"{variant} (zone AUC {figure(zone_auc)}, cut AUC "
                              f"{figure(cut_auc)}, {named:.1f} % of wrong zones and "
                              f"{flagged:.1f} % of right zones below)")
        verdict = f"met in every {column}" if not misses else "missed in " + ", ".join(misses)
        out.append(f"score goals for {mode} (AUCs >= {GOAL_AUC:.2f}, >= {GOAL_WRONG_NAMED:.0f} % "
                   f"of wrong and <= {GOAL_RIGHT_NAMED:.0f} % of right zones below "
                   f"{threshold:.2f}): {verdict}")
    return out

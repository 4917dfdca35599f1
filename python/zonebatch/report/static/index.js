// The index of the review report: sorting by a column header, and filters that keep the rows
// whose flags (data-verify, data-lines, data-step) are set for every ticked box.
"use strict";

(function () {
  const table = document.getElementById("pages");
  const body = table.tBodies[0];
  const rows = Array.from(body.rows);
  const boxes = Array.from(document.querySelectorAll("#filters input[type=checkbox]"));
  const shown = document.getElementById("shown");
  const none = document.getElementById("none-shown");

  function applyFilters() {
    const wanted = boxes.filter((box) => box.checked).map((box) => box.dataset.flag);
    let count = 0;
    for (const row of rows) {
      const keep = wanted.every((flag) => row.dataset[flag] === "1");
      row.hidden = !keep;
      if (keep) count += 1;
    }
    shown.textContent = count + " of " + rows.length + " pages";
    none.hidden = count !== 0;
  }

  // compareCells orders numbers as numbers and text by locale; empty cells sort last either way.
  function compareCells(a, b, numeric) {
    if (a === "" || b === "") return (a === "") - (b === "");
    if (numeric) {
      const x = Number(a), y = Number(b);
      if (!Number.isNaN(x) && !Number.isNaN(y)) return x - y;
    }
    return a.localeCompare(b, undefined, { numeric: true });
  }

  function sortBy(header) {
    const column = header.cellIndex;
    const ascending = header.getAttribute("aria-sort") !== "ascending";
    for (const other of table.tHead.rows[0].cells) other.removeAttribute("aria-sort");
    header.setAttribute("aria-sort", ascending ? "ascending" : "descending");
    const numeric = header.dataset.sort === "number";
    const value = (row) => row.cells[column].dataset.value || "";
    const sorted = rows.slice().sort((r, s) => {
      const a = value(r), b = value(s);
      if (a === "" || b === "") return compareCells(a, b, numeric);
      const order = compareCells(a, b, numeric);
      return ascending ? order : -order;
    });
    for (const row of sorted) body.appendChild(row);
  }

  for (const header of table.querySelectorAll("th.sortable")) {
    header.tabIndex = 0;
    header.addEventListener("click", () => sortBy(header));
    header.addEventListener("keydown", (event) => {
      if (event.key === "Enter" || event.key === " ") {
        event.preventDefault();
        sortBy(header);
      }
    });
  }
  for (const box of boxes) box.addEventListener("change", applyFilters);
  applyFilters();
})();

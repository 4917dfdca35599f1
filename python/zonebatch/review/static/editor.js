// The review editor: one page file of one page, drawn over the page image with the report's
// drawing code, edited with the mouse and the keyboard.
//
// Edits are kept as a list of steps, each a list of edit operations (one drag may move a
// zone's edge and its cuts together). The zones shown are the page as opened with every step
// applied, so undo and redo only move along the list. A save sends every step since the page
// was opened, with the tag of the version opened and of the version last saved; the server
// applies them to the opened version and refuses the save when someone else saved meanwhile.
"use strict";

(function () {
  const { svg, scoreColour, polygonPoints, drawOrder } = window.ZoneDrawing;
  const data = JSON.parse(document.getElementById("page-data").textContent);
  const overlay = document.getElementById("overlay");
  const sheet = document.getElementById("sheet");
  const viewer = document.getElementById("viewer");
  const zoneInfo = document.getElementById("zone-info");
  const zoneText = document.getElementById("zone-text");
  const problems = document.getElementById("problems");
  const saveState = document.getElementById("save-state");
  const HANDLE = Math.max(4, data.width / 300);  // half the width of a cut's grip, page pixels

  const opened = JSON.parse(JSON.stringify(data.zones));
  const openedTag = data.etag;
  let savedTag = data.etag;
  let steps = [];          // the steps applied, in order
  let redoable = [];       // steps undone, the next to redo last
  let savedCount = 0;      // steps.length at the last save (-1: the saved state is not on the list)
  let zones = copy(opened);
  let order = data.order.slice();
  let reviewed = new Set(data.reviewedZones);
  let selected = null;     // index into zones
  let selectedCut = null;  // index into zones[selected].cuts
  let queue = [];
  let busy = false;
  let generation = 0;      // counts checks and saves sent, so that a late answer is dropped

  function copy(value) {
    return JSON.parse(JSON.stringify(value));
  }

  // readingOrder follows nextZoneID from the zone that has an id, a successor and no
  // predecessor, as the report's reader does.
  function readingOrder(list) {
    const byId = new Map();
    list.forEach((z, i) => { if (z.id !== null && !byId.has(z.id)) byId.set(z.id, i); });
    const named = new Set(list.filter((z) => z.next !== null).map((z) => z.next));
    let current = list.findIndex((z) => z.id !== null && z.next !== null && !named.has(z.id));
    const result = [];
    const seen = new Set();
    while (current >= 0 && current !== undefined && !seen.has(current)) {
      result.push(current);
      seen.add(current);
      const next = list[current].next;
      current = next === null ? -1 : (byId.has(next) ? byId.get(next) : -1);
    }
    return result;
  }

  function newId(list, beside) {
    const numbers = list.map((z) => z.id).filter((id) => id !== null && /^\d+$/.test(id)).map(Number);
    if (numbers.length) return String(Math.max(...numbers) + 1);
    let suffix = 1;
    while (list.some((z) => z.id === (beside || "zone") + "-" + suffix)) suffix += 1;
    return (beside || "zone") + "-" + suffix;
  }

  // apply changes `list` as the server's pageedit.apply_op changes the file.
  function apply(list, op) {
    const z = list[op.zone];
    if (op.op === "cuts") {
      z.cuts = op.offsets.slice().sort((a, b) => a - b);
      if (op.woffsets !== undefined && op.woffsets !== null) z.woffsets = op.woffsets.slice();
    } else if (op.op === "text") {
      z.text = op.text;
    } else if (op.op === "box") {
      Object.assign(z, { x: op.col, y: op.row, w: op.width, h: op.height });
    } else if (op.op === "polygon") {
      z.polygon = copy(op.points);
    } else if (op.op === "split") {
      const left = copy(z);
      const oldNext = z.next;
      left.w = op.at;
      left.text = op.left;
      left.cuts = z.cuts.filter((c) => c < op.at);
      z.cuts = z.cuts.filter((c) => c > op.at).map((c) => c - op.at);
      z.x += op.at;
      z.w -= op.at;
      z.text = op.right;
      if (z.woffsets !== null) { z.woffsets = []; left.woffsets = []; }
      if (z.id !== null) {
        left.id = newId(list, z.id);
        z.next = left.id;
        left.next = oldNext;
      }
      list.splice(op.zone + 1, 0, left);
    } else if (op.op === "merge") {
      const b = list[op.with];
      const x = Math.min(z.x, b.x), y = Math.min(z.y, b.y);
      const right = Math.max(z.x + z.w, b.x + b.w), bottom = Math.max(z.y + z.h, b.y + b.h);
      const cuts = new Set([...z.cuts.map((c) => c + z.x - x), ...b.cuts.map((c) => c + b.x - x)]);
      const firstNext = z.next;
      Object.assign(z, { x: x, y: y, w: right - x, h: bottom - y, text: op.text });
      if (z.hasOffsets) z.cuts = [...cuts].sort((p, q) => p - q);
      if (z.woffsets !== null) z.woffsets = [];
      if (z.id !== null && b.id !== null) {
        if (firstNext === b.id) z.next = b.next;
        list.forEach((other, k) => { if (k !== op.zone && other.next === b.id) other.next = z.id; });
      }
      list.splice(op.with, 1);
    } else if (op.op === "order") {
      op.ids.forEach((id, k) => {
        const zone = list.find((item) => item.id === id);
        zone.next = k + 1 < op.ids.length ? op.ids[k + 1] : null;
      });
    }
  }

  function rebuild() {
    zones = copy(opened);
    for (const step of steps) for (const op of step) apply(zones, op);
    order = readingOrder(zones);
    if (selected !== null && selected >= zones.length) selected = zones.length ? zones.length - 1 : null;
    draw();
    showSelection();
    showState();
  }

  function push(step) {
    steps.push(step);
    redoable = [];
    rebuild();
    check();
  }

  function undo() {
    if (!steps.length) return;
    redoable.push(steps.pop());
    rebuild();
    check();
  }

  function redo() {
    if (!redoable.length) return;
    steps.push(redoable.pop());
    rebuild();
    check();
  }

  function dirty() {
    return steps.length !== savedCount;
  }

  function showState() {
    saveState.textContent = dirty() ? steps.length - Math.max(savedCount, 0) + " unsaved step(s)" : (data.hasReviewed || savedCount ? "saved" : "no edits");
    saveState.classList.toggle("flag", dirty());
    document.getElementById("undo").disabled = !steps.length;
    document.getElementById("redo").disabled = !redoable.length;
  }

  function showProblems(list) {
    problems.hidden = !list.length;
    problems.textContent = list.join("\n");
  }

  // breaksOf gives the ascending indexes of the cuts that are word boundaries: woffsets counts
  // them in reading order, right to left.
  function breaksOf(zone) {
    const n = zone.cuts.length;
    return (zone.woffsets || []).filter((b) => b >= 0 && b < n).map((b) => n - 1 - b);
  }

  function toPage(event) {
    const point = overlay.createSVGPoint();
    point.x = event.clientX;
    point.y = event.clientY;
    return point.matrixTransform(overlay.getScreenCTM().inverse());
  }

  // drag follows the mouse from a mousedown until the button is released, then calls `done`
  // with the page x and y of the release (not when the mouse did not move).
  function drag(event, moved, done) {
    event.preventDefault();
    event.stopPropagation();
    const start = toPage(event);
    let last = start;
    const move = (e) => { last = toPage(e); moved(last, start); };
    const up = () => {
      window.removeEventListener("mousemove", move);
      window.removeEventListener("mouseup", up);
      if (Math.round(last.x) !== Math.round(start.x) || Math.round(last.y) !== Math.round(start.y)) done(last, start);
      else draw();
    };
    window.addEventListener("mousemove", move);
    window.addEventListener("mouseup", up);
  }

  function drawZone(group, zone, index) {
    if (zone.x === null || zone.w === null || zone.y === null || zone.h === null) return;
    const classes = ["zone", zone.hasOffsets && zone.cuts.length ? "line" : "word"];
    if (zone.score !== null) classes.push("scored");
    if (reviewed.has(index)) classes.push("reviewed");
    if (index === selected) classes.push("selected");
    if (zone.polygon) {
      const shape = svg("polygon", { class: "outline", points: polygonPoints(zone.polygon) }, group);
      if (zone.score !== null) shape.style.setProperty("--score", scoreColour(zone.score));
    }
    const rect = svg("rect", { class: classes.join(" "), x: zone.x, y: zone.y, width: zone.w, height: zone.h, "data-index": index }, group);
    if (zone.score !== null) rect.style.setProperty("--score", scoreColour(zone.score));
    svg("title", {}, rect).textContent = (zone.id !== null ? "zone " + zone.id : "zone " + (index + 1)) + (zone.score !== null ? ", alignment score " + zone.score.toFixed(2) : "") + "\n" + zone.text;
    rect.addEventListener("mousedown", (event) => {
      if (event.shiftKey && index === selected && zone.hasOffsets) {
        addCut(Math.round(toPage(event).x - zone.x));
        event.preventDefault();
        return;
      }
      select(index, null);
    });
    const breaks = breaksOf(zone);
    zone.cuts.forEach((cut, k) => {
      const x = zone.x + cut;
      const line = svg("line", { class: "cut" + (breaks.includes(k) ? " wordbreak" : "") + (index === selected && k === selectedCut ? " chosen" : ""), x1: x, x2: x, y1: zone.y, y2: zone.y + zone.h }, group);
      if (zone.cutscores && zone.cutscores.length === zone.cuts.length) line.style.setProperty("stroke", scoreColour(zone.cutscores[k]));
      const grip = svg("rect", { class: "grip", x: x - HANDLE, y: zone.y, width: 2 * HANDLE, height: zone.h, "data-zone": index, "data-cut": k }, group);
      grip.addEventListener("mousedown", (event) => {
        select(index, k);
        drag(event, (p) => {
          const to = Math.round(p.x);
          line.setAttribute("x1", to); line.setAttribute("x2", to); grip.setAttribute("x", to - HANDLE);
        }, (p) => {
          const cuts = zone.cuts.slice();
          cuts[k] = Math.round(p.x - zone.x);
          selectedCut = cuts.slice().sort((a, b) => a - b).indexOf(cuts[k]);
          push([{ op: "cuts", zone: index, offsets: cuts }]);
        });
      });
    });
    if (index === selected && zone.polygon) {
      zone.polygon.forEach((point, k) => {
        const dot = svg("circle", { class: "point", cx: point[0], cy: point[1], r: HANDLE * 1.5, "data-point": k }, group);
        dot.addEventListener("mousedown", (event) => drag(event, (p) => {
          dot.setAttribute("cx", p.x); dot.setAttribute("cy", p.y);
        }, (p) => {
          const points = copy(zone.polygon);
          points[k] = [Math.round(p.x), Math.round(p.y)];
          push([{ op: "polygon", zone: index, points: points }]);
        }));
      });
    }
    if (index === selected && !zone.polygon) {
      for (const side of ["left", "right"]) {
        const x = side === "left" ? zone.x : zone.x + zone.w;
        const edge = svg("rect", { class: "edge", x: x - HANDLE, y: zone.y, width: 2 * HANDLE, height: zone.h, "data-edge": side }, group);
        edge.addEventListener("mousedown", (event) => drag(event, (p) => edge.setAttribute("x", p.x - HANDLE), (p) => moveEdge(index, side, Math.round(p.x))));
      }
      for (const side of ["top", "bottom"]) {
        const y = side === "top" ? zone.y : zone.y + zone.h;
        const edge = svg("rect", { class: "edge across", x: zone.x, y: y - HANDLE, width: zone.w, height: 2 * HANDLE, "data-edge": side }, group);
        edge.addEventListener("mousedown", (event) => drag(event, (p) => edge.setAttribute("y", p.y - HANDLE), (p) => moveEdge(index, side, Math.round(p.y))));
      }
    }
  }

  // moveEdge moves one edge of a zone to page column or row `to`; the cuts keep their page
  // columns, so after a move of the left edge they are shifted to stay where they were.
  function moveEdge(index, side, to) {
    const zone = zones[index];
    const left = side === "left" ? to : zone.x;
    const right = side === "right" ? to : zone.x + zone.w;
    const top = side === "top" ? to : zone.y;
    const bottom = side === "bottom" ? to : zone.y + zone.h;
    const step = [{ op: "box", zone: index, col: left, row: top, width: right - left, height: bottom - top }];
    if (side === "left" && zone.cuts.length) step.push({ op: "cuts", zone: index, offsets: zone.cuts.map((c) => c + zone.x - left) });
    push(step);
  }

  function draw() {
    window.ZoneDrawing.start(overlay, data.width, data.height);
    const group = svg("g", { class: "zones" }, overlay);
    zones.forEach((zone, index) => { if (index !== selected) drawZone(group, zone, index); });
    drawOrder(svg("g", { class: "reading-order" }, overlay), zones, order, data.width);
    if (selected !== null && zones[selected]) drawZone(svg("g", { class: "chosen-zone" }, overlay), zones[selected], selected);
  }

  function select(index, cut) {
    selected = index;
    selectedCut = cut;
    draw();
    showSelection();
  }

  function showSelection() {
    const ids = ["split", "merge", "order-earlier", "order-later"];
    if (selected === null || !zones[selected]) {
      zoneText.value = "";
      zoneText.disabled = true;
      for (const id of ids) document.getElementById(id).disabled = true;
      return;
    }
    const zone = zones[selected];
    const facts = [zone.id !== null ? "zone " + zone.id : "zone " + (selected + 1) + " of " + zones.length,
      "col " + zone.x + ", row " + zone.y + ", " + zone.w + " \u00d7 " + zone.h];
    if (zone.cuts.length) facts.push(zone.cuts.length + " cuts");
    if (zone.score !== null) facts.push("alignment score " + zone.score.toFixed(2));
    if (selectedCut !== null && zone.cuts[selectedCut] !== undefined) facts.push("cut at " + zone.cuts[selectedCut] + " selected");
    facts.push(reviewed.has(selected) ? "reviewed" : "not reviewed yet");
    zoneInfo.textContent = facts.join(" \u00b7 ");
    zoneInfo.classList.remove("muted");
    if (document.activeElement !== zoneText) zoneText.value = zone.text;
    zoneText.disabled = false;
    const position = order.indexOf(selected);
    document.getElementById("split").disabled = zone.w < 2;
    document.getElementById("merge").disabled = position < 0 || position + 1 >= order.length;
    document.getElementById("order-earlier").disabled = position <= 0;
    document.getElementById("order-later").disabled = position < 0 || position + 1 >= order.length;
  }

  function addCut(at) {
    const zone = zones[selected];
    if (at <= 0 || at >= zone.w || zone.cuts.includes(at)) return;
    const cuts = [...zone.cuts, at].sort((a, b) => a - b);
    const p = cuts.indexOf(at);
    const n = zone.cuts.length;
    const op = { op: "cuts", zone: selected, offsets: cuts };
    if (zone.woffsets !== null) op.woffsets = zone.woffsets.map((b) => (n - 1 - b < p ? b + 1 : b));
    selectedCut = p;
    push([op]);
  }

  function deleteCut() {
    if (selected === null || selectedCut === null) return;
    const zone = zones[selected];
    const n = zone.cuts.length;
    const reading = n - 1 - selectedCut;
    const op = { op: "cuts", zone: selected, offsets: zone.cuts.filter((_, k) => k !== selectedCut) };
    if (zone.woffsets !== null) op.woffsets = zone.woffsets.filter((b) => b !== reading).map((b) => (b > reading ? b - 1 : b));
    selectedCut = null;
    push([op]);
  }

  function toggleWordBreak() {
    if (selected === null || selectedCut === null || zones[selected].woffsets === null) return;
    const zone = zones[selected];
    const reading = zone.cuts.length - 1 - selectedCut;
    const woffsets = zone.woffsets.includes(reading) ? zone.woffsets.filter((b) => b !== reading) : [...zone.woffsets, reading].sort((a, b) => a - b);
    push([{ op: "cuts", zone: selected, offsets: zone.cuts, woffsets: woffsets }]);
  }

  function split() {
    const zone = zones[selected];
    const at = selectedCut !== null ? zone.cuts[selectedCut] : Math.round(zone.w / 2);
    const words = zone.text.split(" ").filter((w) => w);
    const half = Math.ceil(words.length / 2);
    push([{ op: "split", zone: selected, at: at, right: words.slice(0, half).join(" "), left: words.slice(half).join(" ") }]);
  }

  function merge() {
    const position = order.indexOf(selected);
    const other = order[position + 1];
    const text = [zones[selected].text, zones[other].text].filter((t) => t).join(" ");
    const first = selected;
    push([{ op: "merge", zone: first, with: other, text: text }]);
    selected = other < first ? first - 1 : first;
    rebuild();
  }

  function moveInOrder(by) {
    const ids = order.map((k) => zones[k].id);
    const position = order.indexOf(selected);
    const target = position + by;
    if (position < 0 || target < 0 || target >= ids.length || ids.includes(null)) return;
    [ids[position], ids[target]] = [ids[target], ids[position]];
    push([{ op: "order", ids: ids }]);
  }

  function commitText() {
    if (selected === null || zoneText.value === zones[selected].text) return;
    push([{ op: "text", zone: selected, text: zoneText.value }]);
  }

  function request(body) {
    return fetch("/api/save", {
      method: "POST", credentials: "same-origin",
      headers: { "Content-Type": "application/json", "If-Match": '"' + savedTag + '"' },
      body: JSON.stringify(Object.assign({ page: data.page, file: data.file, base: openedTag }, body)),
    }).then((answer) => answer.json().then((json) => ({ status: answer.status, json: json })));
  }

  // check asks the server to check the edits without saving them; an answer that comes after
  // a later check or save began is dropped.
  function check() {
    const ops = steps.flat();
    const mine = ++generation;
    return request({ ops: ops, checkOnly: true }).then(({ status, json }) => {
      if (mine === generation) showProblems(status === 200 ? [] : (json.problems || [json.error]));
      return status === 200;
    });
  }

  // save stores every step (and `extra` edits) when there is something new; resolves to true
  // when the page on the server now holds them.
  function save(extra) {
    if (busy) return Promise.resolve(false);
    const ops = steps.flat().concat(extra || []);
    if (!dirty() && !(extra && extra.length)) return Promise.resolve(true);
    busy = true;
    generation += 1;
    saveState.textContent = "saving\u2026";
    return request({ ops: ops }).then(({ status, json }) => {
      busy = false;
      if (status !== 200) {
        showProblems([json.error]);
        showState();
        return false;
      }
      savedTag = json.etag;
      savedCount = steps.length;
      data.hasReviewed = true;
      reviewed = new Set(json.reviewedZones);
      document.getElementById("edits").textContent = json.edits;
      document.getElementById("when").textContent = json.when;
      document.getElementById("versions").textContent = json.versions;
      showProblems([]);
      draw();
      showState();
      return true;
    }, () => {
      busy = false;
      showProblems(["the server did not answer: nothing was saved"]);
      showState();
      return false;
    });
  }

  function queuePosition() {
    return queue.findIndex((item) => item.page === data.page && item.file === data.file && item.zone === selected);
  }

  // go moves `by` stops along the queue, after saving; a stop on this page file is selected in
  // place, any other one is opened.
  function go(by) {
    save().then((saved) => {
      if (!saved) return;
      let position = queuePosition();
      if (position < 0) position = by > 0 ? -1 : queue.length;
      const item = queue[position + by];
      if (!item) {
        saveState.textContent = by > 0 ? "end of the queue" : "start of the queue";
        return;
      }
      if (item.page === data.page && item.file === data.file && item.zone !== null) {
        select(item.zone, null);
        showQueuePosition();
        scrollToSelected();
        return;
      }
      location.href = "/page?" + new URLSearchParams({ page: item.page, file: item.file, zone: item.zone === null ? "" : item.zone });
    });
  }

  function accept() {
    if (selected === null) return go(1);
    const extra = [{ op: "accept", zone: selected }];
    save(extra).then((saved) => {
      if (!saved) return;
      steps.push(extra);
      savedCount = steps.length;
      const item = queue[queuePosition()];
      if (item) item.reviewed = true;
      go(1);
    });
  }

  // restoreVersion saves a kept version again as the newest (the server keeps the one it
  // replaces) and opens the page anew; unsaved edits are dropped, so it asks first.
  function restoreVersion() {
    const version = Number(document.getElementById("version").value);
    if (dirty() && !window.confirm("Drop the unsaved edits and go back to that version?")) return;
    fetch("/api/restore", {
      method: "POST", credentials: "same-origin",
      headers: { "Content-Type": "application/json", "If-Match": '"' + savedTag + '"' },
      body: JSON.stringify({ page: data.page, file: data.file, version: version }),
    }).then((answer) => answer.json().then((json) => {
      if (answer.status !== 200) { showProblems([json.error]); return; }
      steps = [];
      savedCount = 0;
      location.reload();
    }));
  }

  function showQueuePosition() {
    const position = queuePosition();
    document.getElementById("queue-position").textContent = position >= 0 ? (position + 1) + " / " + queue.length : queue.length + " in the queue";
  }

  function scrollToSelected() {
    const rect = overlay.querySelector('rect.zone[data-index="' + selected + '"]');
    if (rect) rect.scrollIntoView({ block: "center", inline: "center" });
  }

  function keys(event) {
    const inText = event.target === zoneText;
    const ctrl = event.ctrlKey || event.metaKey;
    if (ctrl && event.key.toLowerCase() === "s") { event.preventDefault(); if (inText) commitText(); save(); return; }
    if (inText) {
      if (event.key === "Enter" && !event.shiftKey) { event.preventDefault(); commitText(); zoneText.blur(); }
      if (event.key === "Escape") { zoneText.value = zones[selected].text; zoneText.blur(); }
      return;
    }
    if (ctrl && event.key.toLowerCase() === "z") { event.preventDefault(); if (event.shiftKey) redo(); else undo(); return; }
    if (ctrl && event.key.toLowerCase() === "y") { event.preventDefault(); redo(); return; }
    if (ctrl || event.altKey) return;
    const actions = {
      Enter: accept, a: accept, n: () => go(1), p: () => go(-1), Delete: deleteCut, Backspace: deleteCut,
      w: toggleWordBreak, e: () => { if (selected !== null) zoneText.focus(); },
    };
    if (actions[event.key]) { event.preventDefault(); actions[event.key](); }
  }

  function start() {
    document.getElementById("undo").addEventListener("click", undo);
    document.getElementById("redo").addEventListener("click", redo);
    document.getElementById("save").addEventListener("click", () => save());
    document.getElementById("accept").addEventListener("click", accept);
    document.getElementById("restore").addEventListener("click", restoreVersion);
    document.getElementById("split").addEventListener("click", split);
    document.getElementById("merge").addEventListener("click", merge);
    document.getElementById("order-earlier").addEventListener("click", () => moveInOrder(-1));
    document.getElementById("order-later").addEventListener("click", () => moveInOrder(1));
    document.getElementById("queue-next").addEventListener("click", (e) => { e.preventDefault(); go(1); });
    document.getElementById("queue-previous").addEventListener("click", (e) => { e.preventDefault(); go(-1); });
    document.getElementById("file").addEventListener("change", (e) => {
      save().then((saved) => { if (saved) location.href = "/page?" + new URLSearchParams({ page: data.page, file: e.target.value }); });
    });
    zoneText.addEventListener("change", commitText);
    document.addEventListener("keydown", keys);
    window.addEventListener("beforeunload", (event) => { if (dirty()) event.preventDefault(); });
    window.ZoneDrawing.zoomControls(viewer, sheet, data.width, data.height);
    const wanted = new URLSearchParams(location.search).get("zone");
    if (wanted !== null && wanted !== "" && zones[Number(wanted)]) selected = Number(wanted);
    rebuild();
    if (selected !== null) scrollToSelected();
    fetch("/api/queue", { credentials: "same-origin" }).then((a) => a.json()).then((items) => {
      queue = items;
      showQueuePosition();
      document.body.dataset.ready = "1";
    });
  }

  start();
})();

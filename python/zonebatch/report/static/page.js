// The page view of the review report: draws the zones, cuts and reading order of the chosen
// step over the page image as SVG, from the JSON block #page-data (fetch of local files is
// blocked under file://, so the data travels inside the page).
//
// The SVG's viewBox is the page image's own size in pixels, so zone coordinates from the page
// file are used as they are; the browser scales them together with the image.
"use strict";

(function () {
  const data = JSON.parse(document.getElementById("page-data").textContent);
  const overlay = document.getElementById("overlay");
  const sheet = document.getElementById("sheet");
  const viewer = document.getElementById("viewer");
  const stepSelect = document.getElementById("step");
  const zoneInfo = document.getElementById("zone-info");
  const zoneText = document.getElementById("zone-text");
  const lineText = document.getElementById("line-text");
  const lineList = document.getElementById("lines");
  const doubtfulList = document.getElementById("doubtful");
  const layers = { lines: "show-lines", words: "show-words", cuts: "show-cuts", order: "show-order" };

  let step = null;       // the chosen entry of data.steps
  let selected = null;   // index into step.zones

  const { svg, scoreColour, polygonPoints } = window.ZoneDrawing;

  // isDoubtful tells whether a cut's confidence lies below the page's threshold.
  function isDoubtful(confidence) {
    return confidence !== null && confidence < data.threshold;
  }

  // listDoubtful lists the doubtful cuts of the chosen step, lowest confidence first; a click
  // selects the cut's zone.
  function listDoubtful() {
    doubtfulList.replaceChildren();
    document.getElementById("doubtful-threshold").textContent = "(below " + data.threshold.toFixed(2) + ")";
    const found = [];
    step.zones.forEach((zone, index) => {
      (zone.cutScores || []).forEach((confidence, position) => {
        if (isDoubtful(confidence)) found.push({ index, zone, column: zone.x + zone.cuts[position], confidence });
      });
    });
    found.sort((a, b) => a.confidence - b.confidence || a.index - b.index || a.column - b.column);
    for (const cut of found) {
      const item = document.createElement("li");
      item.dataset.index = cut.index;
      item.textContent = (cut.zone.id !== null ? "zone " + cut.zone.id : "zone on line " + cut.zone.line) +
        ", column " + cut.column + ": " + cut.confidence.toFixed(2);
      item.addEventListener("click", () => select(cut.index));
      doubtfulList.appendChild(item);
    }
    if (!found.length) {
      const item = document.createElement("li");
      item.className = "muted";
      item.textContent = "none";
      doubtfulList.appendChild(item);
    }
  }

  function zoneTitle(zone) {
    const parts = [zone.id !== null ? "zone " + zone.id : "zone on line " + zone.line + " of the file"];
    if (zone.score !== null) parts.push("alignment score " + zone.score.toFixed(2));
    if (zone.next !== null) parts.push("next " + zone.next);
    return parts.join(", ") + "\n" + (zone.text || "(no text)");
  }

  // A zone with an outline is drawn as that polygon, its baseline as a polyline, and each cut as
  // the segment across the outline that the writer computed (perpendicular to the baseline).
  function drawZones(group, kind) {
    step.zones.forEach((zone, index) => {
      const shape = {
        class: "zone " + (kind === "words" ? "word" : "line") + (zone.score !== null ? " scored" : ""),
        "data-index": index,
        "data-id": zone.id === null ? "" : zone.id,
      };
      if (zone.polygon) shape.points = polygonPoints(zone.polygon);
      else Object.assign(shape, { x: zone.x, y: zone.y, width: zone.w, height: zone.h });
      const rect = svg(zone.polygon ? "polygon" : "rect", shape, group);
      if (zone.score !== null) rect.style.setProperty("--score", scoreColour(zone.score));
      svg("title", {}, rect).textContent = zoneTitle(zone);
      rect.addEventListener("click", () => select(index));
      if (zone.baseline && zone.baseline.length) {
        svg("polyline", { class: "baseline", points: polygonPoints(zone.baseline) }, group);
      }
      zone.cuts.forEach((cut, position) => {
        const across = zone.cutLines ? zone.cutLines[position] : null;
        if (zone.cutLines && !across) return;
        const confidence = zone.cutScores ? zone.cutScores[position] : null;
        const line = svg("line", Object.assign({
          class: "cut" + (zone.breaks.includes(position) ? " wordbreak" : "") +
            (confidence !== null ? " scored" : "") + (isDoubtful(confidence) ? " doubtful" : ""),
        }, across ? { x1: across[0], y1: across[1], x2: across[2], y2: across[3] }
          : { x1: zone.x + cut, x2: zone.x + cut, y1: zone.y, y2: zone.y + zone.h }), group);
        if (confidence !== null) line.style.setProperty("--score", scoreColour(confidence));
      });
    });
  }

  function draw() {
    window.ZoneDrawing.start(overlay, data.width, data.height);
    drawZones(svg("g", { class: "zones" }, overlay), step.kind);
    window.ZoneDrawing.drawOrder(svg("g", { class: "reading-order" }, overlay), step.zones, step.order, data.width);
    if (selected !== null) highlight(selected);
  }

  function highlight(index) {
    for (const rect of overlay.querySelectorAll(".zone.selected")) rect.classList.remove("selected");
    const rect = overlay.querySelector('.zone[data-index="' + index + '"]');
    if (rect) rect.classList.add("selected");
  }

  // showLine writes line `index` of data.lines into the panel, marking `word` in it when given.
  function showLine(index, word) {
    lineText.replaceChildren();
    for (const item of lineList.children) item.classList.toggle("selected", Number(item.dataset.index) === index);
    if (index === null || index === undefined || !data.lines[index]) return;
    const text = data.lines[index].text;
    const at = word ? text.indexOf(word) : -1;
    if (at < 0) {
      lineText.textContent = text;
      return;
    }
    lineText.append(text.slice(0, at));
    const mark = document.createElement("mark");
    mark.textContent = word;
    lineText.append(mark, text.slice(at + word.length));
  }

  function select(index) {
    selected = index;
    const zone = step.zones[index];
    highlight(index);
    const facts = [zone.id !== null ? "zone " + zone.id : "zone without id",
      "col " + zone.x + ", row " + zone.y + ", " + zone.w + " \u00d7 " + zone.h];
    if (zone.cuts.length) facts.push(zone.cuts.length + " cuts");
    if (zone.score !== null) facts.push("alignment score " + zone.score.toFixed(2));
    if (zone.status) facts.push("status " + zone.status);
    zoneInfo.textContent = facts.join(" \u00b7 ");
    zoneInfo.classList.remove("muted");
    zoneText.textContent = zone.text;
    showLine(zone.lineIndex, step.kind === "words" ? zone.text : null);
  }

  function chooseStep(index) {
    step = data.steps[index];
    stepSelect.value = String(index);
    selected = null;
    zoneInfo.textContent = !step.readable ? step.file + " could not be read."
      : step.skipped ? step.skipped + " zone(s) of " + step.file + " lack a usable box and are not drawn."
      : "Click a zone, or a line below.";
    zoneInfo.classList.add("muted");
    zoneText.textContent = "";
    showLine(null);
    draw();
    listDoubtful();
    const hash = "#step=" + encodeURIComponent(step.file);
    if (location.hash !== hash) history.replaceState(null, "", hash);
    for (const id of ["previous", "next"]) {
      const link = document.getElementById(id);
      if (link) link.hash = hash;
    }
  }

  function applyLayers() {
    for (const [name, id] of Object.entries(layers)) {
      overlay.classList.toggle("hide-" + name, !document.getElementById(id).checked);
    }
    overlay.classList.toggle("no-scores", !document.getElementById("show-scores").checked);
  }

  function fillLines() {
    document.getElementById("line-source").textContent = data.lineFile ? "(" + data.lineFile + ")" : "";
    data.lines.forEach((line, index) => {
      const item = document.createElement("li");
      item.dir = "auto";
      item.dataset.index = index;
      item.textContent = line.text || "(no text)";
      if (!line.text) item.classList.add("muted");
      item.addEventListener("click", () => {
        const zone = step.zones.findIndex((z) => z.lineIndex === index);
        if (zone >= 0) select(zone);
        else showLine(index, null);
      });
      lineList.appendChild(item);
    });
  }

  function start() {
    data.steps.forEach((entry, index) => {
      const option = document.createElement("option");
      option.value = String(index);
      option.textContent = entry.name + " (" + entry.file + ")" + (entry.status && entry.status !== "ok" ? " \u2013 " + entry.status : "");
      stepSelect.appendChild(option);
    });
    stepSelect.addEventListener("change", () => chooseStep(Number(stepSelect.value)));
    for (const id of [...Object.values(layers), "show-scores"]) {
      document.getElementById(id).addEventListener("change", applyLayers);
    }
    fillLines();
    applyLayers();
    window.ZoneDrawing.zoomControls(viewer, sheet, data.width, data.height);
    if (data.steps.length === 0) {
      stepSelect.disabled = true;
      zoneInfo.textContent = "This page has no page files.";
      return;
    }
    const wanted = decodeURIComponent((location.hash.match(/^#step=(.*)$/) || [])[1] || "");
    const chosen = data.steps.findIndex((entry) => entry.file === wanted);
    chooseStep(chosen >= 0 ? chosen : data.defaultStep);
  }

  start();
})();

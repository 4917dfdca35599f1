// The page view of the review report: draws the zones, cuts and reading order of the chosen
// step over the page image as SVG, from the JSON block #page-data (fetch of local files is
// blocked under file://, so the data travels inside the page).
//
// The SVG's viewBox is the page image's own size in pixels, so zone coordinates from the page
// file are used as they are; the browser scales them together with the image.
"use strict";

(function () {
  const SVG = "http://www.w3.org/2000/svg";
  const data = JSON.parse(document.getElementById("page-data").textContent);
  const overlay = document.getElementById("overlay");
  const sheet = document.getElementById("sheet");
  const viewer = document.getElementById("viewer");
  const stepSelect = document.getElementById("step");
  const zoneInfo = document.getElementById("zone-info");
  const zoneText = document.getElementById("zone-text");
  const lineText = document.getElementById("line-text");
  const lineList = document.getElementById("lines");
  const zoomLevel = document.getElementById("zoom-level");
  const doubtfulList = document.getElementById("doubtful");
  const layers = { lines: "show-lines", words: "show-words", cuts: "show-cuts", order: "show-order" };

  let step = null;       // the chosen entry of data.steps
  let selected = null;   // index into step.zones
  let zoom = 1;          // 1: the page fills the viewer's width

  function svg(name, attributes, parent) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (parent) parent.appendChild(element);
    return element;
  }

  // scoreColour runs from red (0) through yellow to green (1).
  function scoreColour(score) {
    return "hsl(" + Math.round(120 * score) + " 85% 45%)";
  }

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

  function drawZones(group, kind) {
    step.zones.forEach((zone, index) => {
      const rect = svg("rect", {
        class: "zone " + (kind === "words" ? "word" : "line") + (zone.score !== null ? " scored" : ""),
        x: zone.x, y: zone.y, width: zone.w, height: zone.h,
        "data-index": index,
        "data-id": zone.id === null ? "" : zone.id,
      }, group);
      if (zone.score !== null) rect.style.setProperty("--score", scoreColour(zone.score));
      svg("title", {}, rect).textContent = zoneTitle(zone);
      rect.addEventListener("click", () => select(index));
      zone.cuts.forEach((cut, position) => {
        const confidence = zone.cutScores ? zone.cutScores[position] : null;
        const line = svg("line", {
          class: "cut" + (zone.breaks.includes(position) ? " wordbreak" : "") +
            (confidence !== null ? " scored" : "") + (isDoubtful(confidence) ? " doubtful" : ""),
          x1: zone.x + cut, x2: zone.x + cut, y1: zone.y, y2: zone.y + zone.h,
        }, group);
        if (confidence !== null) line.style.setProperty("--score", scoreColour(confidence));
      });
    });
  }

  // drawOrder numbers the zones along the nextZoneID chain and joins their centres by arrows
  // that stop at the rim of the next number.
  function drawOrder(group) {
    const radius = Math.max(10, data.width / 110);
    const centres = step.order.map((index) => {
      const zone = step.zones[index];
      return [zone.x + zone.w / 2, zone.y + zone.h / 2];
    });
    for (let k = 0; k + 1 < centres.length; k += 1) {
      const [x1, y1] = centres[k], [x2, y2] = centres[k + 1];
      const length = Math.hypot(x2 - x1, y2 - y1);
      if (length <= 2 * radius) continue;
      const ux = (x2 - x1) / length, uy = (y2 - y1) / length;
      svg("path", {
        class: "arrow order",
        d: "M" + (x1 + ux * radius) + "," + (y1 + uy * radius) + " L" + (x2 - ux * radius) + "," + (y2 - uy * radius),
        "marker-end": "url(#arrowhead)",
      }, group);
    }
    centres.forEach(([x, y], k) => {
      const mark = svg("g", { class: "order", "data-order": k + 1 }, group);
      svg("circle", { class: "number", cx: x, cy: y, r: radius }, mark);
      svg("text", { class: "number-text", x: x, y: y, "font-size": radius * 1.1 }, mark).textContent = String(k + 1);
    });
  }

  function draw() {
    overlay.replaceChildren();
    overlay.setAttribute("viewBox", "0 0 " + data.width + " " + data.height);
    const defs = svg("defs", {}, overlay);
    const size = Math.max(12, data.width / 120);
    const marker = svg("marker", {
      id: "arrowhead", markerUnits: "userSpaceOnUse", markerWidth: size, markerHeight: size,
      refX: size, refY: size / 2, orient: "auto",
    }, defs);
    svg("path", { class: "arrowhead", d: "M0,0 L" + size + "," + (size / 2) + " L0," + size + " z" }, marker);
    drawZones(svg("g", { class: "zones" }, overlay), step.kind);
    drawOrder(svg("g", { class: "reading-order" }, overlay));
    if (selected !== null) highlight(selected);
  }

  function highlight(index) {
    for (const rect of overlay.querySelectorAll("rect.zone.selected")) rect.classList.remove("selected");
    const rect = overlay.querySelector('rect.zone[data-index="' + index + '"]');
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

  function applyZoom() {
    const fit = Math.max(200, viewer.clientWidth - 16);
    const width = Math.round(fit * zoom);
    sheet.style.width = width + "px";
    sheet.style.height = Math.round(width * data.height / data.width) + "px";
    zoomLevel.textContent = Math.round(zoom * 100) + "%";
  }

  function zoomBy(factor) {
    const centreX = (viewer.scrollLeft + viewer.clientWidth / 2) / sheet.offsetWidth;
    const centreY = (viewer.scrollTop + viewer.clientHeight / 2) / sheet.offsetHeight;
    zoom = factor === null ? 1 : Math.min(8, Math.max(0.25, zoom * factor));
    applyZoom();
    viewer.scrollLeft = centreX * sheet.offsetWidth - viewer.clientWidth / 2;
    viewer.scrollTop = centreY * sheet.offsetHeight - viewer.clientHeight / 2;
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
    document.getElementById("zoom-in").addEventListener("click", () => zoomBy(1.25));
    document.getElementById("zoom-out").addEventListener("click", () => zoomBy(1 / 1.25));
    document.getElementById("zoom-fit").addEventListener("click", () => zoomBy(null));
    window.addEventListener("resize", applyZoom);
    fillLines();
    applyLayers();
    applyZoom();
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

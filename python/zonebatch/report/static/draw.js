// Drawing zones over a page image as SVG, shared by the report's page view and the review
// editor. Coordinates are page pixels: the SVG's viewBox is the page image's own size.
"use strict";

window.ZoneDrawing = (function () {
  const SVG = "http://www.w3.org/2000/svg";

  // svg makes an SVG element with the given attributes, appended to `parent` when given.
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

  // start empties `overlay`, sizes its viewBox to width x height and defines the arrowhead.
  function start(overlay, width, height) {
    overlay.replaceChildren();
    overlay.setAttribute("viewBox", "0 0 " + width + " " + height);
    const defs = svg("defs", {}, overlay);
    const size = Math.max(12, width / 120);
    const marker = svg("marker", {
      id: "arrowhead", markerUnits: "userSpaceOnUse", markerWidth: size, markerHeight: size,
      refX: size, refY: size / 2, orient: "auto",
    }, defs);
    svg("path", { class: "arrowhead", d: "M0,0 L" + size + "," + (size / 2) + " L0," + size + " z" }, marker);
  }

  // cutX gives the page column of cut `cut` of a zone (cuts are relative to its left edge).
  function cutX(zone, cut) {
    return zone.x + cut;
  }

  // polygonPoints writes [[x, y], ...] in the form of an SVG points attribute.
  function polygonPoints(points) {
    return points.map((p) => p[0] + "," + p[1]).join(" ");
  }

  // drawOrder numbers the zones along `order` (indexes into `zones`) and joins their centres
  // by arrows that stop at the rim of the next number.
  function drawOrder(group, zones, order, pageWidth) {
    const radius = Math.max(10, pageWidth / 110);
    const centres = order.map((index) => {
      const zone = zones[index];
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

  // zoomControls fits the page sheet to the viewer's width and wires the buttons #zoom-in,
  // #zoom-out and #zoom-fit and the level #zoom-level; zooming keeps the view's centre. It
  // returns the function that fits the sheet again.
  function zoomControls(viewer, sheet, pageWidth, pageHeight) {
    let zoom = 1;
    function apply() {
      const fit = Math.max(200, viewer.clientWidth - 16);
      const width = Math.round(fit * zoom);
      sheet.style.width = width + "px";
      sheet.style.height = Math.round(width * pageHeight / pageWidth) + "px";
      document.getElementById("zoom-level").textContent = Math.round(zoom * 100) + "%";
    }
    function zoomBy(factor) {
      const centreX = (viewer.scrollLeft + viewer.clientWidth / 2) / sheet.offsetWidth;
      const centreY = (viewer.scrollTop + viewer.clientHeight / 2) / sheet.offsetHeight;
      zoom = factor === null ? 1 : Math.min(8, Math.max(0.25, zoom * factor));
      apply();
      viewer.scrollLeft = centreX * sheet.offsetWidth - viewer.clientWidth / 2;
      viewer.scrollTop = centreY * sheet.offsetHeight - viewer.clientHeight / 2;
    }
    document.getElementById("zoom-in").addEventListener("click", () => zoomBy(1.25));
    document.getElementById("zoom-out").addEventListener("click", () => zoomBy(1 / 1.25));
    document.getElementById("zoom-fit").addEventListener("click", () => zoomBy(null));
    window.addEventListener("resize", apply);
    apply();
    return apply;
  }

  return { svg, scoreColour, start, cutX, polygonPoints, drawOrder, zoomControls };
})();

// The review server's index: Enter (or a) opens the first zone of the queue not yet
// reviewed, n the first zone of the queue.
"use strict";

(function () {
  document.addEventListener("keydown", (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey || event.target.matches("input, textarea, select")) return;
    const items = Array.from(document.querySelectorAll("#queue li a"));
    let target = null;
    if (event.key === "Enter" || event.key === "a") {
      target = document.querySelector("#queue li:not(.reviewed) a") || items[0];
    } else if (event.key === "n") {
      target = items[0];
    }
    if (target) {
      event.preventDefault();
      location.href = target.href;
    }
  });
  document.body.dataset.ready = "1";
})();

// The moment the board is on the screen, for the benchmarks that time a page's start: a script put
// into the page before its own, which watches every frame from the start for a white cell with
// its black outline and notes the moment in window.boardShownAt.

'use strict';

function watchForBoard() {
  const look = () => {
    const canvas = document.querySelector('canvas');
    if (canvas) {
      const context = canvas.getContext('2d');
      const inside = context.getImageData(248, 192, 1, 1).data;
      const edge = context.getImageData(216, 192, 1, 1).data;
      if (inside[0] === 255 && inside[1] === 255 && inside[2] === 255 && edge[0] === 0 && edge[1] === 0) {
        window.boardShownAt = performance.now();
        return;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

module.exports = {watchForBoard};

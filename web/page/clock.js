// The game clock's timer.
(() => {
  "use strict";

  // arm(ms): the next tick ms after now, then every ms; disarm(): none. A tick
  // never comes early. Browsers hold nested setTimeout calls to 4 ms, so every
  // wait starts from a message event, which is not nested. setTimeout wakes up
  // to a millisecond late; below PollBelow ms that is a tenth of the interval
  // and more, so there the last PollLast ms before a tick are spent passing
  // messages (a busy core while the game runs that fast); from PollBelow ms up
  // the clock only sleeps.
  const PollBelow = 20, PollLast = 2;
  function makeClock(onTick) {
    let due = 0, interval = 0, armed = false, timer = 0, generation = 0, ticks = 0;
    const channel = new MessageChannel();
    const post = () => channel.port2.postMessage(generation);
    channel.port1.onmessage = (e) => { if (armed && e.data === generation) step(); };
    function step() {
      const now = performance.now(), left = due - now;
      if (left <= 0) {
        // The next one an interval after this one's due time; after a long
        // stall (a hidden tab) one interval from now, with no burst of ticks.
        due += interval;
        if (due <= now) due = now + interval;
        post();
        ++ticks;
        onTick();
        return;
      }
      const poll = interval < PollBelow ? PollLast : 0;
      if (left <= poll) { post(); return; }
      timer = setTimeout(() => { timer = 0; post(); }, Math.ceil(left - poll));
    }
    return {
      arm(ms) {
        clearTimeout(timer);
        ++generation;
        armed = true; interval = ms; due = performance.now() + ms;
        post();
      },
      disarm() {
        clearTimeout(timer);
        timer = 0; armed = false; ++generation;
      },
      get armed() { return armed; },
      get ticks() { return ticks; },
    };
  }
  Page.makeClock = makeClock;
  Page.clock = makeClock(() => Page.game.tick());
})();

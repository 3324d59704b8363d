// Cost of one input event of the typing test, measured inside the page with the page's own handler.
// Both engines run this same file; keystrokeBench() resolves to a JSON text with the figures.
window.keystrokeBench = async () => {
  const REPETITIONS = 12;
  // The longest round the word lists allow: three nine-letter words and two spaces, 29 code units.
  const words = ['esperança', 'sabedoria', 'esperança'];
  const target = words.join(' ');
  const display = document.getElementById('textDisplay');
  const box = document.getElementById('userInput');

  selectLanguage('pt');
  rounds = [words, words, words];
  displayWords(words);

  // Timers are coarsened against timing attacks (1 ms in WebKitGTK), so each sample times a run of
  // identical events long enough for that step to matter little, and divides.
  const resolution = (() => {
    let smallest = Infinity;
    let last = performance.now();
    for (let i = 0; i < 1e6; i++) {
      const now = performance.now();
      if (now !== last) {
        smallest = Math.min(smallest, now - last);
        last = now;
      }
    }
    return smallest;
  })();
  const sampleMs = Math.max(5, 20 * resolution);

  // One event: the box is given the typed text, as the keystroke itself would, and the handler runs.
  // The last position completes the round and empties the box; keeping the round counter at 1 makes
  // the next round the same target instead of ending the test.
  const fire = (typed, withLayout) => {
    box.value = typed;
    currentRound = 1;
    handleInput();
    if (withLayout) display.lastChild.getBoundingClientRect();
  };

  const measure = (withLayout) => {
    // Warm up and size the runs: whole rounds, position by position, for at least 100 ms.
    let events = 0;
    const start = performance.now();
    while (performance.now() - start < 100) {
      for (let length = 1; length <= target.length; length++) {
        fire(target.slice(0, length), withLayout);
        events++;
      }
    }
    const meanMs = (performance.now() - start) / events;
    const perSample = Math.max(1, Math.ceil(sampleMs / meanMs));

    const samples = [];
    for (let repetition = 0; repetition < REPETITIONS; repetition++) {
      for (let length = 1; length <= target.length; length++) {
        const typed = target.slice(0, length);
        const begin = performance.now();
        for (let i = 0; i < perSample; i++) fire(typed, withLayout);
        samples.push((performance.now() - begin) / perSample);
      }
    }
    samples.sort((a, b) => a - b);
    const rank = (p) => samples[Math.min(samples.length - 1, Math.ceil(p * samples.length) - 1)];
    return { median: rank(0.5), p99: rank(0.99), samples: samples.length, eventsPerSample: perSample };
  };

  const handler = measure(false);
  const handlerAndLayout = measure(true);

  // The engine's own frame interval, measured beside the nominal budget.
  const frameStamps = [];
  await new Promise((resolve) => {
    const step = (stamp) => {
      frameStamps.push(stamp);
      if (frameStamps.length < 61) requestAnimationFrame(step);
      else resolve();
    };
    requestAnimationFrame(step);
  });
  const intervals = frameStamps.slice(1).map((stamp, i) => stamp - frameStamps[i]).sort((a, b) => a - b);

  return JSON.stringify({
    targetLength: target.length,
    spans: display.children.length,
    timerResolutionMs: resolution,
    handler,
    handlerAndLayout,
    frameIntervalMs: intervals[Math.floor(intervals.length / 2)],
    userAgent: navigator.userAgent,
  });
};

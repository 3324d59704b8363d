// Prints both engines' figures beside the frame budget. Input: one JSON line per engine, as
// ENGINE<TAB>JSON, on standard input.
import { readFileSync } from 'node:fs';

const FRAME_BUDGET_MS = 16.7;
const TARGET_MEDIAN_MS = 0.1;
const TARGET_P99_MS = 0.5;

const rows = readFileSync(0, 'utf-8').trim().split('\n').map((line) => {
  const [engine, json] = line.split('\t');
  return { engine, ...JSON.parse(json) };
});

const ms = (value) => `${value.toFixed(4)} ms`;
const verdict = (value, target) => (value < target ? 'within target' : `OVER target ${target} ms`);

console.log('Keystroke cost: handleInput on a 29-code-unit target, typed position by position;');
console.log('each sample is the mean of a run of identical events at one position (timers are coarse).');
console.log(`Frame budget: ${FRAME_BUDGET_MS} ms; handleInput targets: median < ${TARGET_MEDIAN_MS} ms, p99 < ${TARGET_P99_MS} ms`);
const share = (value) => `${(value / FRAME_BUDGET_MS * 100).toFixed(2)}% of the frame budget`;
for (const row of rows) {
  if (row.targetLength !== 29 || row.spans !== 29) throw new Error(`${row.engine}: target of ${row.targetLength} code units`);
  console.log('');
  console.log(`${row.engine}: timer step ${row.timerResolutionMs.toPrecision(2)} ms; ` +
    `measured frame interval (requestAnimationFrame, median) ${ms(row.frameIntervalMs)}`);
  const { handler, handlerAndLayout } = row;
  console.log(`  handleInput (${handler.samples} samples of ${handler.eventsPerSample} events)`);
  console.log(`    median ${ms(handler.median)}  ${verdict(handler.median, TARGET_MEDIAN_MS)}, ${share(handler.median)}`);
  console.log(`    p99    ${ms(handler.p99)}  ${verdict(handler.p99, TARGET_P99_MS)}, ${share(handler.p99)}`);
  console.log(`  handleInput + forced style and layout (${handlerAndLayout.samples} samples of ${handlerAndLayout.eventsPerSample} events)`);
  console.log(`    median ${ms(handlerAndLayout.median)}  ${share(handlerAndLayout.median)}`);
  console.log(`    p99    ${ms(handlerAndLayout.p99)}  ${share(handlerAndLayout.p99)}`);
}

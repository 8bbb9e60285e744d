// The page benches' figures, printed as bench/run prints its own: a name, the
// median (least..greatest) of the rounds, the baseline's, the ratio, the goal.
export const median = (v) => {
  const s = [...v].sort((a, b) => a - b), n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
};
const num = (v) => (Math.abs(v) >= 10000 ? v.toFixed(0) : Number(v.toPrecision(4)).toString());
const spread = (v) => `${num(median(v))} (${num(Math.min(...v))}..${num(Math.max(...v))})`;
export function line(name, ours, baseline, goal) {
  ours = (ours || []).filter((x) => Number.isFinite(x));
  baseline = (baseline || []).filter((x) => Number.isFinite(x));
  if (!ours.length) return console.log(`${name}: missing`);
  let out = `${name}: ${spread(ours)}`, ratio;
  if (baseline.length) {
    out += `  baseline ${spread(baseline)}`;
    if (median(baseline) !== 0) out += `  ratio ${num((ratio = median(ours) / median(baseline)))}`;
  }
  if (goal) {
    const value = goal.ratio ? ratio : median(ours);
    const met = value !== undefined && (goal.atLeast !== undefined ? value >= goal.atLeast : value <= goal.atMost);
    out += `  goal ${goal.atLeast !== undefined ? ">= " + goal.atLeast : "<= " + goal.atMost}${goal.ratio ? "x" : ""} ${met ? "met" : "missed"}`;
  }
  console.log(out);
}

// Waiting for a state in the page tests, never for a time.

// Resolves to check()'s first true value; throws after `ms` (a limit for a
// fully loaded machine), having looked at least twice, so that one slow look
// on a busy machine cannot use up the time.
export const until = async (what, check, ms = 30000) => {
  const end = Date.now() + ms;
  for (let looks = 1; ; ++looks) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end && looks >= 2) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
};

import { describe, expect, it } from 'vitest';
import { loadContractScenarios } from './contractFixtures';
import { FakeHost } from './fakeHost';

// The host's own tests replay the same scenarios against the real dispatch.
describe.each([...loadContractScenarios()])('contract scenario %s', (_name, steps) => {
  it('is answered by the fake host as by the real one', async () => {
    const host = new FakeHost();
    for (const step of steps) {
      const outcome = host.postMessage({ cmd: step.cmd, args: step.args });
      if ('reject' in step) await expect(outcome, step.note).rejects.toBe(step.reject);
      else await expect(outcome, step.note).resolves.toEqual(step.reply);
    }
  });
});

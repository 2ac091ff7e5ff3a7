import { afterEach, beforeEach } from 'vitest';
import { setHostBridge } from '../src/native/hostBridge';
import { FakeHost } from './fakeHost';

/** Installs a fresh fake host before each test of the calling file; returns a getter for it. */
export function installFakeHost(make: () => FakeHost = () => new FakeHost()): () => FakeHost {
  let host = make();
  beforeEach(() => {
    host = make();
    setHostBridge(host);
  });
  afterEach(() => setHostBridge(null));
  return () => host;
}

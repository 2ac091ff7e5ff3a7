import { parseOptions } from './options.ts';
import { Sandbox } from './server.ts';

const parsed = parseOptions(process.argv.slice(2), process.env);
if (!parsed.ok) {
  console.error(parsed.message);
  process.exit(2);
}
const options = parsed.options;
if (!['127.0.0.1', 'localhost', '::1'].includes(options.host)) {
  console.warn(
    `warning: listening on ${options.host}; the seeded logins are public, keep this off shared networks`,
  );
}

const sandbox = new Sandbox(options);
sandbox.listen().then(
  (running) => {
    console.log(`sandbox service listening on ${running.url}`);
    const stop = (): void => {
      void running.close().then(() => process.exit(0));
    };
    process.on('SIGINT', stop);
    process.on('SIGTERM', stop);
  },
  (error: unknown) => {
    console.error(
      `sandbox service could not listen on ${options.host}:${options.port}: ${String(error)}`,
    );
    process.exit(1);
  },
);

import { Center, Loader, Stack, Text } from '@mantine/core';
import { useEffect, useState } from 'react';
import { LoadingView } from '../../widgets';

/** A registration that takes longer than this gets the animated loading view. */
export const REGISTERING_ANIMATION_DELAY_MS = 400;

/**
 * "Registrando pedido...". Starting the animation costs the page a few hundred milliseconds of
 * work, longer than most registrations take, so it only starts when the service is slow; until
 * then a spinner says the same.
 */
export function RegisteringView() {
  const [slow, setSlow] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setSlow(true), REGISTERING_ANIMATION_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  if (slow) return <LoadingView kind="api" message="Registrando pedido..." />;
  return (
    <Center mih={240}>
      <Stack align="center" gap="xs">
        <Loader />
        <Text c="dimmed">Registrando pedido...</Text>
      </Stack>
    </Center>
  );
}

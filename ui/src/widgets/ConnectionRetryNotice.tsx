import { Group, Text } from '@mantine/core';
import { IconWifiOff } from '@tabler/icons-react';
import { connectionRetryText, useConnectionRetry } from '../core/api/connectionRetries';

/** One line under a waiting view while a request is being retried; nothing otherwise. */
export function ConnectionRetryNotice() {
  const retry = useConnectionRetry();
  if (!retry) return null;
  return (
    <Group gap={6} justify="center" wrap="nowrap" role="status">
      <IconWifiOff size={18} color="var(--mantine-color-orange-6)" aria-hidden />
      <Text size="sm" c="orange.7" fw={500}>
        {connectionRetryText(retry)}
      </Text>
    </Group>
  );
}

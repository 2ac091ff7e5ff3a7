import { Alert } from '@mantine/core';
import { IconWifiOff } from '@tabler/icons-react';
import { useEffect, useState } from 'react';
import { connectionDownText, useConnectionState } from '../../core/api/connectionRetries';
import { offlineBannerText } from '../../sales/offline/offlineBannerText';
import { selectOfflineReserve } from '../../sales/offline/offlineSlice';
import { useAppSelector } from '../hooks';

/**
 * A line at the top of the frame while the service cannot be reached, with the seconds to the
 * next attempt; it goes when a request gets through. The screens under it keep their state.
 */
export function ConnectionBanner() {
  const connection = useConnectionState();
  const [now, setNow] = useState(() => Date.now());
  const reserve = useAppSelector(selectOfflineReserve);
  useEffect(() => {
    if (!connection.down) return;
    setNow(Date.now());
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, [connection]);
  if (!connection.down) return null;
  return (
    <Alert
      color="orange"
      variant="light"
      icon={<IconWifiOff aria-hidden />}
      role="status"
      aria-live="polite"
      py="xs"
      mb="md"
    >
      {offlineBannerText(reserve, now) ?? connectionDownText(connection, now)}
    </Alert>
  );
}

import { Badge } from '@mantine/core';
import { IconCloudUpload } from '@tabler/icons-react';
import { useAppSelector } from '../../app/hooks';
import { selectOfflineToSend, toSendText } from './offlineSlice';

/** The header's count of offline sales the service has not registered yet; none, nothing. */
export function OfflineQueueBadge() {
  const toSend = useAppSelector(selectOfflineToSend);
  if (toSend === 0) return null;
  return (
    <Badge
      color="orange"
      variant="light"
      size="lg"
      leftSection={<IconCloudUpload size={16} aria-hidden />}
      role="status"
    >
      {toSendText(toSend)}
    </Badge>
  );
}

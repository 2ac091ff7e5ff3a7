import { Box, Center, Loader, Stack, Text } from '@mantine/core';
import { lazy, Suspense } from 'react';
import { ConnectionRetryNotice } from './ConnectionRetryNotice';

// The animation player is not needed to draw the first screen: it loads with the first
// loading view, which keeps its place meanwhile.
const LoadingAnimation = lazy(() => import('./LoadingAnimation'));

const ANIMATION_SIZE = 180;

export type LoadingKind = 'ticket' | 'payment' | 'api' | 'map' | 'default';

export interface LoadingViewProps {
  kind?: LoadingKind | (string & {});
  message?: string;
}

export function LoadingView({ kind = 'default', message = 'Carregando...' }: LoadingViewProps) {
  return (
    <Center h="100%" mih={240}>
      <Stack align="center" gap="xs">
        <Suspense fallback={<Box w={ANIMATION_SIZE} h={ANIMATION_SIZE} />}>
          <LoadingAnimation kind={kind} size={ANIMATION_SIZE} />
        </Suspense>
        <Loader size="sm" />
        <Text c="dimmed">{message}</Text>
        <ConnectionRetryNotice />
      </Stack>
    </Center>
  );
}

import { Center, Loader, Stack, Text } from '@mantine/core';
import { LottieLight } from 'lottie-react';
import api from '../assets/animations/api.json';
import fallback from '../assets/animations/default.json';
import map from '../assets/animations/map.json';
import payment from '../assets/animations/payment.json';
import ticket from '../assets/animations/ticket.json';
import { ConnectionRetryNotice } from './ConnectionRetryNotice';

const ANIMATIONS: Record<string, object> = { ticket, payment, api, map };

export type LoadingKind = 'ticket' | 'payment' | 'api' | 'map' | 'default';

export interface LoadingViewProps {
  kind?: LoadingKind | (string & {});
  message?: string;
}

export function LoadingView({ kind = 'default', message = 'Carregando...' }: LoadingViewProps) {
  return (
    <Center h="100%" mih={240}>
      <Stack align="center" gap="xs">
        <LottieLight
          src={ANIMATIONS[kind] ?? fallback}
          loop
          autoplay
          style={{ width: 180, height: 180 }}
          aria-hidden
        />
        <Loader size="sm" />
        <Text c="dimmed">{message}</Text>
        <ConnectionRetryNotice />
      </Stack>
    </Center>
  );
}

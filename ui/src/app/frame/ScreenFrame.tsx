import { AppShell, Card, Stack, Text, Title } from '@mantine/core';
import type { ReactNode } from 'react';
import { FrameHeader } from './FrameHeader';

export interface ScreenFrameProps {
  title?: ReactNode;
  description?: ReactNode;
  children?: ReactNode;
}

const HEADER_HEIGHT = 60;

/** The frame of every screen but the login: fixed header, then one card filling the window. */
export function ScreenFrame({ title, description, children }: ScreenFrameProps) {
  return (
    <AppShell header={{ height: HEADER_HEIGHT }} padding="md">
      <AppShell.Header>
        <FrameHeader />
      </AppShell.Header>
      <AppShell.Main h="100vh" style={{ display: 'flex' }}>
        <Card
          withBorder
          radius="md"
          padding="lg"
          style={{ flex: 1, overflow: 'hidden', display: 'flex', flexDirection: 'column' }}
        >
          {title && (
            <Stack gap={2} mb="md">
              <Title order={3}>{title}</Title>
              {description && <Text c="dimmed">{description}</Text>}
            </Stack>
          )}
          <div style={{ flex: 1, minHeight: 0, display: 'flex', flexDirection: 'column' }}>
            {children}
          </div>
        </Card>
      </AppShell.Main>
    </AppShell>
  );
}

import { AppShell, Card, Group, Stack, Text, Title } from '@mantine/core';
import type { ReactNode } from 'react';
import { JournalFailureBanner } from '../../sales/journal/JournalFailureBanner';
import { CodeScanRouter } from '../../sales/scan/CodeScanRouter';
import { UpdateDialog } from '../settings/UpdateDialog';
import { ConnectionBanner } from './ConnectionBanner';
import { FrameHeader } from './FrameHeader';

export interface ScreenFrameProps {
  title?: ReactNode;
  description?: ReactNode;
  /** Beside the title, at its right (a link to a related screen). */
  action?: ReactNode;
  children?: ReactNode;
}

const HEADER_HEIGHT = 64;

/** The frame of every screen but the login: fixed header, then one card filling the window. */
export function ScreenFrame({ title, description, action, children }: ScreenFrameProps) {
  return (
    <AppShell header={{ height: HEADER_HEIGHT }} padding="md">
      <AppShell.Header>
        <FrameHeader />
      </AppShell.Header>
      <AppShell.Main h="100vh" style={{ display: 'flex' }}>
        <Card
          withBorder
          radius="lg"
          padding="lg"
          shadow="xs"
          style={{ flex: 1, overflow: 'hidden', display: 'flex', flexDirection: 'column' }}
        >
          <ConnectionBanner />
          {title && (
            <Group justify="space-between" align="flex-start" wrap="nowrap" mb="lg">
              <Stack gap={4}>
                <Title order={2} fz="h3" lineClamp={1}>
                  {title}
                </Title>
                {description && (
                  <Text c="dimmed" size="md">
                    {description}
                  </Text>
                )}
              </Stack>
              {action}
            </Group>
          )}
          <div style={{ flex: 1, minHeight: 0, display: 'flex', flexDirection: 'column' }}>
            {children}
          </div>
        </Card>
      </AppShell.Main>
      <UpdateDialog />
      <JournalFailureBanner />
      <CodeScanRouter />
    </AppShell>
  );
}

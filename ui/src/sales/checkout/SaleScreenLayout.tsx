import { Box, Card } from '@mantine/core';
import { useRef, type ReactNode } from 'react';
import { NoPrinterNotice } from '../../printer/NoPrinterNotice';
import { useSaleFocusReturn } from '../../widgets/saleFocus';

export interface SaleScreenLayoutProps {
  /** Left share of the width: "2fr" of 3 on the ticket screen, "3fr" of 5 on the product one. */
  columns: string;
  topLeft: ReactNode;
  topRight: ReactNode;
  bottomLeft: ReactNode;
  bottomRight: ReactNode;
  /** Runs when the last dialog over the screen closes, before the first control is focused. */
  onFocusReturn?: () => void;
}

/**
 * The two rows of a sale screen: context or filters beside the action bar, then the chooser
 * (in its card) beside the order panel. The bottom row takes the rest of the window and each side scrolls
 * by itself, so the order panel and its payment button stay in view.
 */
export function SaleScreenLayout({
  columns,
  topLeft,
  topRight,
  bottomLeft,
  bottomRight,
  onFocusReturn,
}: SaleScreenLayoutProps) {
  const screen = useRef<HTMLDivElement>(null);
  useSaleFocusReturn(screen, onFocusReturn);
  return (
    <>
      <NoPrinterNotice />
      <Box
        ref={screen}
        style={{
          flex: 1,
          minHeight: 0,
          display: 'grid',
          gridTemplateColumns: columns,
          gridTemplateRows: 'auto minmax(0, 1fr)',
          gap: 'var(--mantine-spacing-md)',
        }}
      >
        <Box style={{ minWidth: 0 }}>{topLeft}</Box>
        <Box style={{ minWidth: 0 }}>{topRight}</Box>
        <Box style={{ minWidth: 0, minHeight: 0, display: 'flex', flexDirection: 'column' }}>
          <Card
            withBorder
            radius="md"
            padding="sm"
            style={{ flex: 1, minHeight: 0, display: 'flex', flexDirection: 'column' }}
          >
            {bottomLeft}
          </Card>
        </Box>
        <Box style={{ minWidth: 0, minHeight: 0 }}>{bottomRight}</Box>
      </Box>
    </>
  );
}

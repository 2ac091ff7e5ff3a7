import { MantineProvider } from '@mantine/core';
import { fireEvent, render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useDocumentBehaviour } from './useDocumentBehaviour';

function Probe() {
  useDocumentBehaviour();
  return <p>página</p>;
}

describe('root document', () => {
  it('cancels every right-click and puts the theme on the root element', () => {
    const { getByText } = render(
      <MantineProvider forceColorScheme="dark">
        <Probe />
      </MantineProvider>,
    );
    expect(fireEvent.contextMenu(getByText('página'))).toBe(false);
    expect(document.documentElement).toHaveClass('dark');
  });
});

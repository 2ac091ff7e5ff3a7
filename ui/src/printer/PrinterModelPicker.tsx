import { Combobox, Group, Input, InputBase, Text, useCombobox } from '@mantine/core';
import { IconCheck } from '@tabler/icons-react';
import { useState } from 'react';
import { findPrinterModel, matchesModelSearch, PRINTER_MODELS } from './printerCatalogue';

interface PrinterModelPickerProps {
  value: string;
  error?: string;
  onChange(modelId: string): void;
}

/** A button showing the chosen model that opens the searchable model list. */
export function PrinterModelPicker({ value, error, onChange }: PrinterModelPickerProps) {
  const [search, setSearch] = useState('');
  const combobox = useCombobox({
    onDropdownClose: () => {
      combobox.resetSelectedOption();
      setSearch('');
    },
    onDropdownOpen: () => combobox.focusSearchInput(),
  });
  const chosen = findPrinterModel(value);
  const found = PRINTER_MODELS.filter((model) => matchesModelSearch(search, model.id));

  return (
    <Combobox
      store={combobox}
      onOptionSubmit={(modelId) => {
        // Choosing the chosen model again clears the choice.
        onChange(modelId === value ? '' : modelId);
        combobox.closeDropdown();
      }}
    >
      <Combobox.Target targetType="button">
        <InputBase
          component="button"
          type="button"
          pointer
          label="Modelo:"
          error={error}
          styles={{ label: error ? { color: 'var(--mantine-color-error)' } : undefined }}
          rightSection={<Combobox.Chevron />}
          rightSectionPointerEvents="none"
          onClick={() => combobox.toggleDropdown()}
        >
          {chosen?.label ?? <Input.Placeholder>Selecione o modelo...</Input.Placeholder>}
        </InputBase>
      </Combobox.Target>
      <Combobox.Dropdown>
        <Combobox.Search
          value={search}
          onChange={(event) => setSearch(event.currentTarget.value)}
          placeholder="Buscar modelo..."
        />
        <Combobox.Options mah={260} style={{ overflowY: 'auto' }}>
          {found.length === 0 ? (
            <Combobox.Empty>Nenhum modelo encontrado!</Combobox.Empty>
          ) : (
            found.map((model) => (
              <Combobox.Option value={model.id} key={model.id} active={model.id === value}>
                <Group gap="xs" wrap="nowrap">
                  {model.id === value ? <IconCheck size={14} /> : <span style={{ width: 14 }} />}
                  <Text size="sm">{model.label}</Text>
                </Group>
              </Combobox.Option>
            ))
          )}
        </Combobox.Options>
      </Combobox.Dropdown>
    </Combobox>
  );
}

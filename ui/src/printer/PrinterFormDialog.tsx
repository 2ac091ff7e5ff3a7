import { Button, Checkbox, Modal, Select, Stack, Text, TextInput } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import { IconCheck } from '@tabler/icons-react';
import { useState, type FormEvent } from 'react';
import { useAppDispatch, useAppSelector } from '../app/hooks';
import type { UsbPrinterFound } from '../native';
import { PrinterModelPicker } from './PrinterModelPicker';
import {
  CONNECTION_TYPES,
  connectionTypesOnPlatform,
  findModelByHostModel,
  findPrinterModel,
  PAPER_WIDTHS,
  type ConnectionTypeId,
} from './printerCatalogue';
import {
  changePrinterForm,
  printerRecordOf,
  validatePrinterForm,
  type PrinterFormErrors,
  type PrinterFormValues,
} from './printerForm';
import { FeedbackBox } from '../widgets/FeedbackBox';
import { addPrinter, selectPrinterError, updatePrinter } from './printerSlice';
import { UsbPrinterPicker } from './UsbPrinterPicker';

/** The types a model allows; every type while no model is chosen. */
function connectionTypesOfModel(modelId: string): readonly ConnectionTypeId[] {
  return findPrinterModel(modelId)?.connectionTypes ?? CONNECTION_TYPES.map((type) => type.id);
}

const errorLabel = (error: string | undefined) =>
  error ? { label: { color: 'var(--mantine-color-error)' } } : undefined;

interface PrinterFormDialogProps {
  /** The values the dialog opens with; null while it is closed. */
  initialValues: PrinterFormValues | null;
  onClose(): void;
}

/** Adds the printer (empty `id`) or changes the one the values came from. */
export function PrinterFormDialog({ initialValues, onClose }: PrinterFormDialogProps) {
  return (
    <Modal
      opened={initialValues !== null}
      onClose={onClose}
      title={initialValues?.id ? 'Atualizar impressora' : 'Adicionar impressora'}
      centered
    >
      {/* Remounted on every opening, so closing always discards what was typed. */}
      {initialValues && <PrinterForm initialValues={initialValues} onSaved={onClose} />}
    </Modal>
  );
}

function PrinterForm({
  initialValues,
  onSaved,
}: {
  initialValues: PrinterFormValues;
  onSaved(): void;
}) {
  const dispatch = useAppDispatch();
  const storeError = useAppSelector(selectPrinterError);
  const platform = useAppSelector((state) => state.app.info?.os.platform);
  const [values, setValues] = useState(initialValues);
  const [errors, setErrors] = useState<PrinterFormErrors>({});
  const [submitted, setSubmitted] = useState(false);
  const [saving, setSaving] = useState(false);
  const adding = !initialValues.id;

  const offeredTypes = connectionTypesOfModel(values.model).filter((type) =>
    connectionTypesOnPlatform(platform).includes(type),
  );

  const change = (fields: Partial<PrinterFormValues>) => {
    const next = changePrinterForm(values, fields, connectionTypesOfModel);
    setValues(next);
    // After a failed submission the form is checked again on every change.
    if (submitted) setErrors(validatePrinterForm(next));
  };

  // A USB printer chosen from those found brings its device, its identity and, when the
  // catalogue knows its model, the model.
  const chooseUsbPrinter = (found: UsbPrinterFound) => {
    const model = findModelByHostModel(found.catalogueModel);
    change({
      connectionAddress: found.device,
      usb: { maker: found.maker, model: found.model, serial: found.serial },
      ...(model ? { model: model.id } : {}),
    });
  };

  const save = async (event: FormEvent) => {
    event.preventDefault();
    setSubmitted(true);
    const found = validatePrinterForm(values);
    setErrors(found);
    if (Object.keys(found).length > 0) return;
    setSaving(true);
    try {
      const record = printerRecordOf(values);
      if (adding) {
        const { id: _id, ...printer } = record;
        await dispatch(addPrinter(printer)).unwrap();
      } else {
        await dispatch(updatePrinter(record)).unwrap();
      }
    } catch {
      // The refusal is in the printer store and shown under the title.
      setSaving(false);
      return;
    }
    notifications.show({
      color: 'green',
      message: adding ? 'Impressora adicionada com sucesso!' : 'Impressora atualizada com sucesso!',
    });
    onSaved();
  };

  return (
    <form onSubmit={save} noValidate>
      <Stack>
        {storeError ? (
          <FeedbackBox message={storeError} />
        ) : (
          <Text size="sm" c="dimmed">
            {adding ? 'Adicione uma nova impressora' : 'Atualize a impressora'} para impressão
            remota.
          </Text>
        )}
        <PrinterModelPicker
          value={values.model}
          error={errors.model}
          onChange={(model) => change({ model })}
        />
        <Select
          label="Tipo de conexão:"
          placeholder="Selecione o tipo de conexão"
          data={CONNECTION_TYPES.filter((type) => offeredTypes.includes(type.id)).map((type) => ({
            value: type.id,
            label: type.label,
          }))}
          value={values.connectionType || null}
          onChange={(connectionType) => change({ connectionType: connectionType ?? '' })}
          allowDeselect={false}
          error={errors.connectionType}
          styles={errorLabel(errors.connectionType)}
        />
        {values.connectionType === 'ethernet' && (
          <TextInput
            label="IP de conexão:"
            placeholder="Digite o IP de conexão da impressora"
            value={values.connectionAddress}
            onChange={(event) => change({ connectionAddress: event.currentTarget.value })}
            error={errors.connectionAddress}
            styles={errorLabel(errors.connectionAddress)}
          />
        )}
        {values.connectionType === 'usb' && (
          <UsbPrinterPicker
            device={values.connectionAddress}
            error={errors.connectionAddress}
            onChoose={chooseUsbPrinter}
          />
        )}
        <Select
          label="Largura do papel:"
          placeholder="Selecione a largura do papel"
          data={PAPER_WIDTHS.map((width) => ({ value: String(width.value), label: width.label }))}
          value={String(values.paperWidth)}
          onChange={(width) => width && change({ paperWidth: width as '58' | '80' })}
          allowDeselect={false}
        />
        <Checkbox
          label="Usar a largura total do papel"
          checked={values.fullWidth}
          onChange={(event) => change({ fullWidth: event.currentTarget.checked })}
        />
        <Checkbox
          label="Abrir a gaveta de dinheiro"
          description="Nas vendas em dinheiro e nas operações de caixa"
          checked={values.openDrawer}
          onChange={(event) => change({ openDrawer: event.currentTarget.checked })}
        />
        <Button type="submit" leftSection={<IconCheck size={16} />} loading={saving}>
          Salvar
        </Button>
      </Stack>
    </form>
  );
}

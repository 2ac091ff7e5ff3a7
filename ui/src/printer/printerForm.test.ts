import { describe, expect, it } from 'vitest';
import { changePrinterForm, NEW_PRINTER_FORM, validatePrinterForm } from './printerForm';

const ethernetForm = { ...NEW_PRINTER_FORM, model: 'elgin-i9', connectionType: 'ethernet' };

describe('printer address validation', () => {
  it.each([
    ['10.0.0.1', undefined],
    ['255.255.255.255', undefined],
    ['192.168.001.010', undefined],
    ['', 'Informe o endereço de IP da impressora.'],
    ['192.168.0.300', 'Informe um endereço de IP válido.'],
    ['192.168.0', 'Informe um endereço de IP válido.'],
    [' 10.0.0.1', 'Informe um endereço de IP válido.'],
    ['10.0.0.1 ', 'Informe um endereço de IP válido.'],
    ['10.0.0.1.5', 'Informe um endereço de IP válido.'],
    ['256.0.0.1', 'Informe um endereço de IP válido.'],
    ['1000.0.0.1', 'Informe um endereço de IP válido.'],
    ['impressora.local', 'Informe um endereço de IP válido.'],
  ])('%j gives %j', (address, message) => {
    expect(validatePrinterForm({ ...ethernetForm, connectionAddress: address })).toEqual(
      message ? { connectionAddress: message } : {},
    );
  });

  it('asks for model and connection of an empty form, and no address without a connection', () => {
    expect(validatePrinterForm(NEW_PRINTER_FORM)).toEqual({
      model: 'Selecione o modelo da impressora.',
      connectionType: 'Selecione o tipo de conexão da impressora.',
    });
  });
});

describe('dependent fields', () => {
  const everyType = () => ['usb', 'ethernet'];

  it('empties the address when the connection leaves the network', () => {
    const typed = changePrinterForm(ethernetForm, { connectionAddress: '10.0.0.1' }, everyType);
    expect(typed.connectionAddress).toBe('10.0.0.1');
    expect(changePrinterForm(typed, { connectionType: 'usb' }, everyType).connectionAddress).toBe(
      '',
    );
  });

  it('drops a connection type the new model does not allow', () => {
    const changed = changePrinterForm(ethernetForm, { model: 'other' }, () => ['usb']);
    expect(changed).toMatchObject({ model: 'other', connectionType: '', connectionAddress: '' });
  });
});

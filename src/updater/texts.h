// What the update dialog shows when a check or an installation fails.
#pragma once

namespace pdv::updater::texts {
// Also the fallback of fetch_text for a failure kind its switch does not name.
inline constexpr const char* no_network =
    "Não foi possível conectar ao servidor de atualizações. Verifique a conexão com a internet.";
inline constexpr const char* timeout =
    "O servidor de atualizações demorou demais para responder. Tente novamente.";
// For an error status; an answer that arrives but cannot be used gets bad_manifest.
inline constexpr const char* server_error =
    "O servidor de atualizações não respondeu corretamente. Tente novamente mais tarde.";
// Covers both a manifest that does not parse and one whose version is not a version.
inline constexpr const char* bad_manifest = "A resposta do servidor de atualizações é inválida.";
inline constexpr const char* insecure_url =
    "O endereço da atualização não é seguro (somente HTTPS é aceito).";
inline constexpr const char* too_large = "O arquivo da atualização é maior do que o permitido.";
// Shown both when the signature text cannot be read and when it does not match the downloaded
// file.
inline constexpr const char* bad_signature =
    "A assinatura da atualização é inválida. A atualização foi recusada.";
// For a signature naming another version or target, or naming none where the configuration
// requires it.
inline constexpr const char* wrong_build =
    "A atualização oferecida não corresponde a esta versão ou a este computador. A atualização "
    "foi recusada.";
// The configured public key did not parse; this is found before anything is downloaded.
inline constexpr const char* bad_key =
    "A chave de verificação de atualizações deste aplicativo é inválida.";
inline constexpr const char* no_space =
    "Não há espaço suficiente em disco para instalar a atualização.";
inline constexpr const char* not_writable =
    "Sem permissão para gravar na pasta do aplicativo. A atualização não foi instalada.";
// The general case, when neither space nor permission explains the failure.
inline constexpr const char* install_failed = "Não foi possível instalar a atualização.";
inline constexpr const char* nothing_to_install = "Nenhuma atualização disponível para instalar.";
inline constexpr const char* packaged =
    "Este aplicativo foi instalado pelo gerenciador de pacotes do sistema: atualize-o por ele.";
inline constexpr const char* cancelled = "A atualização foi interrompida.";
}  // namespace pdv::updater::texts
